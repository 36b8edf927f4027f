// EconomyEvents: changes of the player's money, announced for whoever follows the game from
// outside the scene (the headless bot's log, later analytics). Process-wide, like RunEvents: a
// listener added once hears every scene; whoever adds one removes it again before it goes.
//
//   moneyChanged   MoneyManager saved a new amount (AddMoney, or a spend HasMoneyThenSpend made)
//   upgradeBought  UpgradeData::Buy spent the price and raised the level (after both)
//   coinsThrown    CoinsPool launched a burst of coins (after crediting its amount)
//   coinArrived    a coin reached the money counter and added its share to the shown money
//
// Announcing costs no allocation: the payload is a small value handed by reference.
#pragma once

#include <string_view>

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

    struct UpgradeBought {
        // The upgrade's store key base and title (valid during the call).
        std::string_view key;
        std::string_view title;
        // The level reached (1 after the first purchase) and the price paid for it.
        int level = 0;
        int price = 0;
        // The money left, as saved.
        int money = 0;
    };
    struct CoinsThrown {
        // Coins launched, and the money they carry together (credited before the throw).
        int count = 0;
        int amount = 0;
        // Coins the burst asked for; more than `count` when the pool held fewer.
        int requested = 0;
    };
    struct CoinArrived {
        // The share this coin carried, and the shown money after it was added.
        int amount = 0;
        float visualMoney = 0;
    };

    [[nodiscard]] static engine::ActionList<const MoneyChanged&>& moneyChanged();
    [[nodiscard]] static engine::ActionList<const UpgradeBought&>& upgradeBought();
    [[nodiscard]] static engine::ActionList<const CoinsThrown&>& coinsThrown();
    [[nodiscard]] static engine::ActionList<const CoinArrived&>& coinArrived();
};

}  // namespace game
