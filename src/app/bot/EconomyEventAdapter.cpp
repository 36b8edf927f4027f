/*
 * Listens to the purchase, coin and shelter signals, updates its counters and passes each moment
 * on as an event line. Coins are tracked as one flight at a time: throws raise the number in the
 * air, arrivals lower it, and the flight is reported when it reaches zero. BeginLevel has to run
 * before a level's first signals so that they carry the right level.
 */
#include "app/bot/EconomyEventAdapter.h"

namespace app {

using game::EconomyEvents;
using game::EndingEvents;

EconomyEventAdapter::EconomyEventAdapter(AutoplayEvents& events) : events_(events) {
    bought_.Listen(EconomyEvents::upgradeBought(),
                   [this](const EconomyEvents::UpgradeBought& e) { OnBought(e); });
    thrown_.Listen(EconomyEvents::coinsThrown(),
                   [this](const EconomyEvents::CoinsThrown& e) { OnThrown(e); });
    arrived_.Listen(EconomyEvents::coinArrived(),
                    [this](const EconomyEvents::CoinArrived& e) { OnArrived(e); });
    filled_.Listen(EndingEvents::shelterFilled(),
                   [this](const EndingEvents::ShelterFilled& e) { OnShelterFilled(e); });
    unlocked_.Listen(EndingEvents::shelterUnlocked(),
                     [this](const EndingEvents::ShelterUnlocked& e) { OnShelterUnlocked(e); });
}

// Only the flight is reset; purchases, money spent, coin totals and shelter figures run on through
// the whole run.
void EconomyEventAdapter::BeginLevel(int level) {
    level_ = level;
    inFlight_ = 0;
    flightLanded_ = 0;
    flightAmount_ = 0;
    firstCoinArrived_ = false;
}

bool EconomyEventAdapter::TakeFirstCoinArrival() {
    const bool arrived = firstCoinArrived_;
    firstCoinArrived_ = false;
    return arrived;
}

void EconomyEventAdapter::OnBought(const EconomyEvents::UpgradeBought& bought) {
    // Totals change before Report, so an observer called from inside it already reads the new
    // values.
    ++purchases_;
    moneySpent_ += bought.price;
    events_.Report("purchase", {{"upgrade", bought.title},
                                {"key", bought.key},
                                {"upgrade_level", bought.level},
                                {"price", bought.price},
                                {"money", bought.money},
                                {"level", level_}});
}

void EconomyEventAdapter::OnThrown(const EconomyEvents::CoinsThrown& thrown) {
    coinsThrown_ += thrown.count;
    // A burst thrown during a flight extends it: throw 3, land 1, throw 2 leaves 4 in the air, and
    // the landing line later counts 5.
    inFlight_ += thrown.count;
    events_.Report("coins", {{"level", level_},
                             {"count", thrown.count},
                             {"amount", thrown.amount},
                             {"requested", thrown.requested}});
}

void EconomyEventAdapter::OnArrived(const EconomyEvents::CoinArrived& arrived) {
    ++coinsLanded_;
    // Tested before the count goes up, so only a flight's opening coin sets the flag.
    if (flightLanded_ == 0) firstCoinArrived_ = true;
    ++flightLanded_;
    flightAmount_ += arrived.amount;
    // A coin nobody saw thrown (its burst came before a BeginLevel) lands as a flight of its own.
    if (inFlight_ > 0) --inFlight_;
    if (inFlight_ > 0) return;
    events_.Report("coins_landed", {{"level", level_},
                                    {"count", flightLanded_},
                                    {"amount", flightAmount_},
                                    {"money_shown", arrived.visualMoney}});
    // Cleared once the flight is reported, so the next coin to land opens a new flight and raises
    // the first-coin flag again.
    flightLanded_ = 0;
    flightAmount_ = 0;
}

void EconomyEventAdapter::OnShelterFilled(const EndingEvents::ShelterFilled& filled) {
    ++shelterFills_;
    // Starts again at each fill, so the count covers only the unlocks that followed the latest
    // one.
    shelterUnlocks_ = 0;
    lastShelter_ = filled;
    events_.Report("shelter", {{"level", level_},
                               {"places", filled.places},
                               {"assigned", filled.assigned},
                               {"owned", filled.owned},
                               {"unlocking", filled.unlocking}});
}

void EconomyEventAdapter::OnShelterUnlocked(const EndingEvents::ShelterUnlocked& unlocked) {
    ++shelterUnlocks_;
    events_.Report("shelter_unlocked", {{"level", level_}, {"key", unlocked.key}});
}

}  // namespace app
