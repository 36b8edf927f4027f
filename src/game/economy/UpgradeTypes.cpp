// Field and operation names are the C++ member names, so content reads like the code.
#include "game/economy/UpgradeTypes.h"

#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentChecks.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeManager.h"

namespace game {

namespace {

// Keys are written by hand: an upgrade without one, or two with the same, share one saved level.
// Value and price assets are what gameplay and the buttons read: one written by two upgrades
// (or by the value and the price of one) holds whichever was written last.
// A price of 0 at every level can be bought for ever (a player, or a bot buying while it can
// afford, never runs out); a cheap first level is fine.
void CheckUpgrades(engine::ContentCheckContext& ctx) {
    std::map<std::string, const UpgradeData*> byKey;
    std::map<const engine::Object*, std::string> written;  // asset -> "'Upgrade' (value)"
    for (const UpgradeData* upgrade : ctx.Loaded<UpgradeData>()) {
        const std::string& key = upgrade->upgrade_NAME_STOREKEY;
        if (key.empty()) {
            ctx.Error(upgrade, "upgrade_NAME_STOREKEY",
                      "the key is empty; give each upgrade a key of its own, its level is saved "
                      "under it + \"_LEVEL\"");
        } else if (auto [it, added] = byKey.emplace(key, upgrade); !added) {
            ctx.Error(upgrade, "upgrade_NAME_STOREKEY",
                      "the key \"" + key + "\" is also the key of upgrade '" + it->second->name +
                          "'; the two would share one saved level, give each a key of its own");
        }
        if (upgrade->increaseMoneyCostPerLevel == 0 && upgrade->PriceAt(0) == 0)
            ctx.Error(upgrade, "increaseMoneyCostPerLevel",
                      "baseMoneyCost and increaseMoneyCostPerLevel make the price 0 at every "
                      "level, so the upgrade is free for ever; give increaseMoneyCostPerLevel "
                      "a price that grows (level 0 may stay cheap)");
        const std::pair<const char*, const engine::Object*> outputs[] = {
            {"upgradeValueFloatData", upgrade->upgradeValueFloatData.get()},
            {"upgradeMoneyCostFloatData", upgrade->upgradeMoneyCostFloatData.get()}};
        for (const auto& [field, asset] : outputs) {
            if (!asset) continue;  // reported as required
            const std::string what = "'" + upgrade->name + "' (" + field + ")";
            if (auto [it, added] = written.emplace(asset, what); !added)
                ctx.Error(upgrade, field,
                          "the asset '" + asset->name + "' is also written by " + it->second +
                              "; give each value and each price an asset of its own");
        }
    }
}

}  // namespace

void RegisterUpgradeTypes(engine::TypeRegistry& r) {
    using D = UpgradeData;
    r.AddAsset<D>("UpgradeData")
        .Field("baseValue", &D::baseValue)
        .Field("increaseValuePerLevel", &D::increaseValuePerLevel)
        .Field("baseMoneyCost", &D::baseMoneyCost)
        .Field("increaseMoneyCostPerLevel", &D::increaseMoneyCostPerLevel)
        .Field("upgrade_visualName", &D::upgrade_visualName)
        .Field("upgrade_iconSprite", &D::upgrade_iconSprite)
        .Field("upgrade_NAME_STOREKEY", &D::upgrade_NAME_STOREKEY)
        .Field("upgradeValueFloatData", &D::upgradeValueFloatData)
        .Required()
        .Field("upgradeMoneyCostFloatData", &D::upgradeMoneyCostFloatData)
        .Required()
        .Operation("Init", &D::Init)
        .Operation("Buy", &D::Buy)
        .Operation("Upgrade", &D::Upgrade)
        .Operation("UpdateUpgradeValue", &D::UpdateUpgradeValue)
        .Operation("UpdateMoneyCostValue", &D::UpdateMoneyCostValue);
    r.AddComponent<UpgradeManager>("UpgradeManager")
        .Field("myUpgradesDatas", &UpgradeManager::myUpgradesDatas)
        .NoEmptyEntries();
    using B = UpgradeButton;
    r.AddComponent<B>("UpgradeButton")
        .Field("minLevelForDisplay", &B::minLevelForDisplay)
        .Field("myUpgradeData", &B::myUpgradeData)
        .Required()
        .Field("unlockButtonSprite", &B::unlockButtonSprite)
        .Field("lockedButtonSprite", &B::lockedButtonSprite)
        .Field("unlockButtonColor", &B::unlockButtonColor)
        .Field("lockedButtonColor", &B::lockedButtonColor)
        .Field("visualButtonsList", &B::visualButtonsList)
        .Field("buttonObject", &B::buttonObject)
        .Field("upgrade_textTitleRef", &B::upgrade_textTitleRef)
        .Field("upgrade_textLevelRef", &B::upgrade_textLevelRef)
        .Field("upgrade_ImageIcon", &B::upgrade_ImageIcon)
        .Field("textDataLink_MoneyCost", &B::textDataLink_MoneyCost)
        .Field("onBought", &B::onBought)
        .Operation("UpdateVisual", &B::UpdateVisual)
        .Operation("OnMoneyChangeListener", &B::OnMoneyChangeListener)
        .Operation("ToggleBuy", &B::ToggleBuy);
    engine::ContentChecks::Register("UpgradeData have keys and assets of their own and a price",
                                    &CheckUpgrades);
}

}  // namespace game
