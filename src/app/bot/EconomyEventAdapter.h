// Turns the game's purchases and coin bursts (game::EconomyEvents) and the shelter's moments
// (game::EndingEvents) into AutoplayEvents lines, and keeps the run's totals for its summary. It
// subscribes once, when made, and unsubscribes when it goes. It reports:
//
//   purchase          an upgrade was bought: its title as `upgrade`, its key, the level it
//                     reached as `upgrade_level`, the price paid and the money left
//   coins             a burst of coins was thrown: the coins, the money they carry, and the coins
//                     asked for
//   coins_landed      the last coin in flight reached the money counter: the coins and the money
//                     that landed since the flight began (bursts thrown meanwhile join it), and
//                     the money shown after the last one
//   shelter           the shelter put the collection on its places: places, places given a
//                     collectible, owned ones shown, and those playing their unlock animation
//   shelter_unlocked  a place's unlock animation ended: the collectible's key
//
// Every line carries the run's level as `level`. Coins still flying when their scene goes never
// land: BeginLevel forgets them, so the next level's flight is counted from its own first burst.
#pragma once

#include <cstdint>

#include "app/bot/AutoplayEvents.h"
#include "engine/core/ActionList.h"
#include "game/economy/EconomyEvents.h"
#include "game/ending/EndingEvents.h"

namespace app {

class EconomyEventAdapter {
public:
    explicit EconomyEventAdapter(AutoplayEvents& events);
    EconomyEventAdapter(const EconomyEventAdapter&) = delete;
    EconomyEventAdapter& operator=(const EconomyEventAdapter&) = delete;

    // A level is about to be loaded (numbered from 1 in this run): coins in flight are dropped.
    void BeginLevel(int level);

    // The run's totals, from the adapter's making on.
    [[nodiscard]] int purchases() const { return purchases_; }
    [[nodiscard]] int64_t moneySpent() const { return moneySpent_; }
    [[nodiscard]] int coinsThrown() const { return coinsThrown_; }
    [[nodiscard]] int coinsLanded() const { return coinsLanded_; }
    // Coins thrown and not yet landed.
    [[nodiscard]] int coinsInFlight() const { return inFlight_; }

    // Whether the first coin of a flight arrived since the last call (then the rest are still
    // on their way: the moment worth a picture). Cleared by the call.
    [[nodiscard]] bool TakeFirstCoinArrival();

    // Times the shelter was filled, the last fill's payload, and the unlock animations that
    // ended since that fill.
    [[nodiscard]] int shelterFills() const { return shelterFills_; }
    [[nodiscard]] const game::EndingEvents::ShelterFilled& lastShelter() const {
        return lastShelter_;
    }
    [[nodiscard]] int shelterUnlocks() const { return shelterUnlocks_; }

private:
    void OnBought(const game::EconomyEvents::UpgradeBought& bought);
    void OnThrown(const game::EconomyEvents::CoinsThrown& thrown);
    void OnArrived(const game::EconomyEvents::CoinArrived& arrived);
    void OnShelterFilled(const game::EndingEvents::ShelterFilled& filled);
    void OnShelterUnlocked(const game::EndingEvents::ShelterUnlocked& unlocked);

    AutoplayEvents& events_;
    int level_ = 0;
    int purchases_ = 0;
    int64_t moneySpent_ = 0;
    int coinsThrown_ = 0, coinsLanded_ = 0;
    // The flight under way: coins still to land, and what has landed of it so far.
    int inFlight_ = 0;
    int flightLanded_ = 0;
    int64_t flightAmount_ = 0;
    bool firstCoinArrived_ = false;
    int shelterFills_ = 0, shelterUnlocks_ = 0;
    game::EndingEvents::ShelterFilled lastShelter_;

    engine::Listening<const game::EconomyEvents::UpgradeBought&> bought_;
    engine::Listening<const game::EconomyEvents::CoinsThrown&> thrown_;
    engine::Listening<const game::EconomyEvents::CoinArrived&> arrived_;
    engine::Listening<const game::EndingEvents::ShelterFilled&> filled_;
    engine::Listening<const game::EndingEvents::ShelterUnlocked&> unlocked_;
};

}  // namespace app
