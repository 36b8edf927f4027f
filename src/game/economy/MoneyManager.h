// MoneyManager: adds and spends the player's money, saves it under "MoneyData_Value" at every
// change and announces each change. The amount lives in `moneyData` (its Value, equal to the
// saved integer after every operation here, and its VisualValue, what money labels show).
//
//   MoneyManager::Instance().AddMoney(payout, false, true);
//   if (MoneyManager::Instance().HasMoneyThenSpend(price)) ...
#pragma once

#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Ref.h"
#include "game/economy/MoneyData.h"
#include "game/framework/Singleton.h"

namespace game {

class MoneyManager : public Singleton<MoneyManager> {
public:
    // The store key of the money.
    static constexpr const char* kMoneyKey = "MoneyData_Value";

    engine::Ref<MoneyData> moneyData;
    // Raised by every AddMoney with the amount added.
    engine::ActionList<float> onMoneyAdded;
    // Raised by AddMoney when the amount is not a bonus.
    engine::ActionList<float> onMoneyAddedWithoutBonus;
    // Raised by every successful spend with the amount spent.
    engine::ActionList<float> onMoneySpent;

    // Loads the saved money (Load). Here and not at creation, so that a scene's wiring has run
    // before the money is shown.
    void OnStart() override;
    // Reads the saved money (0 when missing) into moneyData's Value and VisualValue, once: the
    // first of OnStart, AddMoney, HasMoney and HasMoneyThenSpend does it, so a component that
    // runs before the manager in the scene's order sees the saved money too.
    void Load() const;

    // Adds `value` (negative lowers the money, also below 0; past the integer range it stops
    // at the end of the range), saves, raises onMoneyAdded and, unless `isBonus`,
    // onMoneyAddedWithoutBonus; with `updateUI` VisualValue jumps to the new amount (the coin
    // bursts leave it behind and close the gap themselves). Also for 0.
    void AddMoney(int value, bool isBonus, bool updateUI);
    // True when the money, as a float, is at least `value`.
    [[nodiscard]] bool HasMoney(float value) const;
    // Spends `value` when the money is at least that much: saves, sets VisualValue at once and
    // raises onMoneySpent. False and no change when the money is short or `value` is negative
    // (a negative spend would be a gift).
    bool HasMoneyThenSpend(int value);

    // value / 100 rounded to the nearest integer (a half to the even one), times 100.
    [[nodiscard]] static float RoundToHundred(float value);
    // value / 1000 as a float's text, then "k" (1500 -> "1.5k"), whatever the locale.
    [[nodiscard]] static std::string ConvertToStringK(float value);

private:
    // moneyData, loaded.
    MoneyData& Money() const;
    void Save(int change, bool spent);

    mutable bool loaded_ = false;
};

}  // namespace game
