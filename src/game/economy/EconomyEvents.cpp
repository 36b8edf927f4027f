#include "game/economy/EconomyEvents.h"

namespace game {

engine::ActionList<const EconomyEvents::MoneyChanged&>& EconomyEvents::moneyChanged() {
    static engine::ActionList<const MoneyChanged&> list;
    return list;
}

}  // namespace game
