#include "game/economy/UpgradeData.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "game/economy/EconomyEvents.h"
#include "game/economy/MoneyManager.h"
#include "game/framework/SaveData.h"

namespace game {

void UpgradeData::Init() {
    const std::string key = LevelKey();
    if (SaveData::Store().HasKey(key)) {
        upgradeLevel = SaveData::GetInt(key, 0);
        if (upgradeLevel < 0) {
            // Left in the store as it is: the next purchase saves level 1 over it.
            engine::Log::Warning("UpgradeData '" + name + "': the saved level under \"" + key +
                                 "\" is " + std::to_string(upgradeLevel) +
                                 "; a level is never below 0, so it is read as 0");
            upgradeLevel = 0;
        }
    } else {
        upgradeLevel = 0;
        SaveData::SetInt(key, 0);
    }
    UpdateUpgradeValue();
    UpdateMoneyCostValue();
}

bool UpgradeData::Buy() {
    const int price = engine::Mathf::TruncateToInt(upgradeMoneyCostFloatData->Value());
    MoneyManager& money = MoneyManager::Instance();
    if (!money.HasMoneyThenSpend(price)) return false;
    Upgrade();
    EconomyEvents::upgradeBought().Invoke(
        {upgrade_NAME_STOREKEY, upgrade_visualName, upgradeLevel, price, money.moneyData->Value()});
    return true;
}

void UpgradeData::Upgrade() {
    // A level saved at the end of the int range stays there rather than wrapping to the lowest.
    if (upgradeLevel < std::numeric_limits<int>::max()) ++upgradeLevel;
    UpdateUpgradeValue();
    UpdateMoneyCostValue();
    SaveData::SetInt(LevelKey(), upgradeLevel);
}

void UpgradeData::UpdateUpgradeValue() {
    upgradeValueFloatData->SetValue(static_cast<float>(ValueAt(upgradeLevel)));
}

void UpgradeData::UpdateMoneyCostValue() {
    upgradeMoneyCostFloatData->SetValue(static_cast<float>(PriceAt(upgradeLevel)));
}

std::string UpgradeData::GetLevelTextDisplay() const {
    // Widened: the level shown is one more than the saved one, which may be the largest int.
    return "Lv." + std::to_string(static_cast<std::int64_t>(upgradeLevel) + 1);
}

// Each step is rounded to a float, as the balancing was tuned with; a result past the int range
// saturates.
int UpgradeData::ValueAt(int level) const {
    const float l = static_cast<float>(level);
    const float grown = increaseValuePerLevel * l;
    return engine::Mathf::TruncateToInt(baseValue + grown);
}

int UpgradeData::PriceAt(int level) const {
    const float l = static_cast<float>(level);
    const float grown = increaseMoneyCostPerLevel * l * l;
    return engine::Mathf::TruncateToInt(baseMoneyCost + grown);
}

}  // namespace game
