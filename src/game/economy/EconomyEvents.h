// EconomyEvents: changes of the player's money, announced for whoever follows the game from
// outside the scene (the headless bot's log, later analytics). Process-wide, like RunEvents: a
// listener added once hears every scene; whoever adds one removes it again before it goes.
//
//   moneyChanged  MoneyManager saved a new amount (AddMoney, or a spend HasMoneyThenSpend made)
//
// Announcing costs no allocation: the payload is a small value handed by reference.
#pragma once

#include "engine/core/ActionList.h"

namespace game {

class EconomyEvents {
public:
    EconomyEvents() = delete;

    struct MoneyChanged {
        // The amount saved.
        int money = 0;
        // The amount asked for: AddMoney's value, or the spent amount made negative. An addition
        // past the integer range is saturated, so `money` may have moved by less.
        int change = 0;
        // True for a spend.
        bool spent = false;
    };

    [[nodiscard]] static engine::ActionList<const MoneyChanged&>& moneyChanged();
};

}  // namespace game
