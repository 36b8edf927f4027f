// UpgradeData: one upgrade bought with money between runs (the starting value of a run, the
// money boost of the payout). It has a saved level, a value that grows linearly with the level
// and a price that grows with its square, both whole numbers worked out in single precision and
// published in float value assets that gameplay and the buttons read.
//
//   value = trunc(baseValue + increaseValuePerLevel * L)
//   price = trunc(baseMoneyCost + increaseMoneyCostPerLevel * L * L)
//
// A value or price past the 32-bit integer range stops at its end instead of wrapping.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/framework/FloatScriptableData.h"

namespace game {

class UpgradeData : public engine::Asset {
public:
    float baseValue = 0;
    float increaseValuePerLevel = 0;
    float baseMoneyCost = 0;
    float increaseMoneyCostPerLevel = 0;
    // Title and icon shown on the button.
    std::string upgrade_visualName;
    std::string upgrade_iconSprite;
    // Base of the stored key: the level is saved under this + "_LEVEL".
    std::string upgrade_NAME_STOREKEY;
    // Receive the current value and price.
    engine::Ref<FloatScriptableData> upgradeValueFloatData;
    engine::Ref<FloatScriptableData> upgradeMoneyCostFloatData;
    // The current level, 0 for a never-bought upgrade.
    int upgradeLevel = 0;

    static constexpr const char* kLevelKeySuffix = "_LEVEL";
    [[nodiscard]] std::string LevelKey() const { return upgrade_NAME_STOREKEY + kLevelKeySuffix; }

    // Loads the saved level (saving 0 when there is none; a negative one is read as 0 with a
    // warning), then publishes value and price.
    void Init();
    // Spends the price when the money is enough, then Upgrade(); otherwise nothing. True when
    // bought.
    bool Buy();
    // Level + 1, value and price published again, level saved.
    void Upgrade();
    void UpdateUpgradeValue();
    void UpdateMoneyCostValue();
    // "Lv." and the level + 1 ("Lv.1" at level 0).
    [[nodiscard]] std::string GetLevelTextDisplay() const;

    // The formulas, for a level.
    [[nodiscard]] int ValueAt(int level) const;
    [[nodiscard]] int PriceAt(int level) const;
};

}  // namespace game
