/*
 * Keeps the money asset and the save store in step. Each operation reaches the asset through
 * Money(), which loads the saved amount on first use; a change then sets Value, calls Save, which
 * reads Value back to store and announce it, and raises the manager's own events. Value must
 * therefore be set before Save.
 */
#include "game/economy/MoneyManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Math.h"
#include "game/economy/EconomyEvents.h"
#include "game/framework/BoxedValue.h"
#include "game/framework/SaveData.h"

namespace game {

void MoneyManager::OnStart() {
    Load();
}

void MoneyManager::Load() const {
    if (loaded_) return;
    MoneyData& money = *moneyData;
    money.SetValue(SaveData::GetInt(kMoneyKey, 0));
    // Set before SetVisualValue, which notifies listeners: one that calls back into the manager
    // would otherwise load a second time.
    loaded_ = true;
    money.SetVisualValue(static_cast<float>(money.Value()));
}

MoneyData& MoneyManager::Money() const {
    Load();
    return *moneyData;
}

void MoneyManager::AddMoney(int value, bool isBonus, bool updateUI) {
    MoneyData& money = Money();
    // A double holds the sum of two ints exactly; past the int range it saturates.
    money.SetValue(engine::Mathf::SaturateToInt(static_cast<double>(money.Value()) + value));
    Save(value, false);
    onMoneyAdded.Invoke(static_cast<float>(value));
    if (!isBonus) onMoneyAddedWithoutBonus.Invoke(static_cast<float>(value));
    // Runs after the events, so their listeners still find the old VisualValue; a spend moves it
    // before onMoneySpent.
    if (updateUI) money.SetVisualValue(static_cast<float>(money.Value()));
}

bool MoneyManager::HasMoney(float value) const {
    return static_cast<float>(Money().Value()) >= value;
}

bool MoneyManager::HasMoneyThenSpend(int value) {
    MoneyData& money = Money();
    if (value < 0 || money.Value() < value) return false;
    // Value >= value >= 0: the difference can't overflow.
    money.SetValue(money.Value() - value);
    Save(-value, true);
    money.SetVisualValue(static_cast<float>(money.Value()));
    onMoneySpent.Invoke(static_cast<float>(value));
    return true;
}

// 250 gives 2.5, which rounds to 2 and returns 200, while 350 gives 3.5 and returns 400.
float MoneyManager::RoundToHundred(float value) {
    // nearbyint rounds in the default mode: to nearest, a half to even.
    return std::nearbyint(value / 100.0f) * 100.0f;
}

std::string MoneyManager::ConvertToStringK(float value) {
    std::string text = FloatToText(value / 1000.0f);
    text += 'k';
    return text;
}

void MoneyManager::Save(int change, bool spent) {
    const int saved = moneyData->Value();
    SaveData::SetInt(kMoneyKey, saved);
    EconomyEvents::moneyChanged().Invoke({saved, change, spent});
}

}  // namespace game
