/*
 * Each list is a function-local static, built on the first call and kept until the process ends,
 * so announcer and listener get the same list whichever asks first, even during static
 * initialisation.
 */
#include "game/economy/EconomyEvents.h"

namespace game {

engine::ActionList<const EconomyEvents::MoneyChanged&>& EconomyEvents::moneyChanged() {
    static engine::ActionList<const MoneyChanged&> list;
    return list;
}

engine::ActionList<const EconomyEvents::UpgradeBought&>& EconomyEvents::upgradeBought() {
    static engine::ActionList<const UpgradeBought&> list;
    return list;
}

engine::ActionList<const EconomyEvents::CoinsThrown&>& EconomyEvents::coinsThrown() {
    static engine::ActionList<const CoinsThrown&> list;
    return list;
}

engine::ActionList<const EconomyEvents::CoinArrived&>& EconomyEvents::coinArrived() {
    static engine::ActionList<const CoinArrived&> list;
    return list;
}

}  // namespace game
