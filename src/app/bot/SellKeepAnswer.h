// How the bot answers the sell-or-keep screen at the end of a level: which of its buttons shows
// ("Keep", or "Owned" in its place when the collectible is already owned, and "Sell") and which
// one the bot presses for the answer it was told to give.
//
//   auto   Keep when it shows; Sell when Owned shows (keeping what is owned changes nothing)
//   keep   Keep, or Owned when that shows
//   sell   Sell
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace app {

enum class SellKeepChoice { Auto, Keep, Sell };

// "auto", "keep" or "sell"; nothing for anything else.
[[nodiscard]] std::optional<SellKeepChoice> ParseSellKeepChoice(std::string_view text);
[[nodiscard]] const char* SellKeepChoiceName(SellKeepChoice choice);

// The screen points of the sell-or-keep buttons that show now (ButtonPress.h).
struct SellKeepButtons {
    std::optional<engine::Vector2> keep, owned, sell;
    [[nodiscard]] bool any() const { return keep || owned || sell; }
};
[[nodiscard]] SellKeepButtons FindSellKeepButtons(engine::Engine& engine);

struct SellKeepPress {
    std::string_view button;  // "Keep", "Owned" or "Sell"
    std::string_view answer;  // "keep" or "sell"
    engine::Vector2 point;
};
// The press for `choice`, or nothing while the button it takes does not show.
[[nodiscard]] std::optional<SellKeepPress> ChooseSellKeepPress(SellKeepChoice choice,
                                                               const SellKeepButtons& buttons);

}  // namespace app
