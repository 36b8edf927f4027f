// The upgrades the menu offers a player now, as the bot sees them: each upgrade button the game
// displays with its unlocked look (the money covers its price) and whose button a tap at its
// centre reaches (ButtonPress.h), with the price its price asset holds, truncated to the whole
// money a purchase takes; and the one the bot buys first, the cheapest.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace app {

struct UpgradeOffer {
    // The upgrade's title and store key base (valid while its asset lives).
    std::string_view title;
    std::string_view key;
    int price = 0;
    // Where a tap buys it (pixels).
    engine::Vector2 point;
};

// Every offer showing now, in the order the buttons were created. A button without its upgrade
// or the upgrade's price asset, or priced at nothing (every tap would buy), offers nothing.
[[nodiscard]] std::vector<UpgradeOffer> FindUpgradeOffers(engine::Engine& engine);

// Whether the menu displays any upgrade button, affordable or not.
[[nodiscard]] bool UpgradeButtonsShow(engine::Engine& engine);

// The cheapest of `offers`, the first found among equally priced ones; nothing for none.
[[nodiscard]] std::optional<UpgradeOffer> CheapestUpgrade(std::span<const UpgradeOffer> offers);

}  // namespace app
