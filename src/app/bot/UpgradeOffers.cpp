/*
 * Scans the engine's upgrade buttons and turns each one that passes every check into an offer with
 * its price and tap point; CheapestUpgrade then picks from that list. UpgradeButtonsShow skips the
 * unlocked check, so it can be true while the list is empty.
 */
#include "app/bot/UpgradeOffers.h"

#include "app/bot/ButtonPress.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeData.h"
#include "game/framework/FloatScriptableData.h"

namespace app {

std::vector<UpgradeOffer> FindUpgradeOffers(engine::Engine& engine) {
    std::vector<UpgradeOffer> offers;
    for (game::UpgradeButton* button : engine.ComponentsOfType<game::UpgradeButton>()) {
        if (!button || !button->Displayed() || !button->ShowsUnlocked()) continue;
        const game::UpgradeData* upgrade = button->myUpgradeData.get();
        const engine::SceneObject* object = button->buttonObject.get();
        if (!upgrade || !object) continue;
        const game::FloatScriptableData* price = upgrade->upgradeMoneyCostFloatData.get();
        if (!price) continue;
        // The money a purchase takes (UpgradeData::Buy).
        const int cost = engine::Mathf::TruncateToInt(price->Value());
        // Tested after truncation, so a price of 0.9 counts as 0 and is skipped, while 12.9 is
        // offered at 12.
        if (cost <= 0) continue;
        const std::optional<engine::Vector2> point = ButtonPoint(engine, *object);
        if (!point) continue;
        offers.push_back(
            {upgrade->upgrade_visualName, upgrade->upgrade_NAME_STOREKEY, cost, *point});
    }
    return offers;
}

bool UpgradeButtonsShow(engine::Engine& engine) {
    for (game::UpgradeButton* button : engine.ComponentsOfType<game::UpgradeButton>())
        if (button && button->Displayed()) return true;
    return false;
}

std::optional<UpgradeOffer> CheapestUpgrade(std::span<const UpgradeOffer> offers) {
    const UpgradeOffer* cheapest = nullptr;
    // The strict comparison keeps the earlier of two equal prices: from 50, 30, 30 the second
    // offer wins.
    for (const UpgradeOffer& offer : offers)
        if (!cheapest || offer.price < cheapest->price) cheapest = &offer;
    if (!cheapest) return std::nullopt;
    return *cheapest;
}

}  // namespace app
