/*
 * Answers the sell-or-keep question in two steps. FindSellKeepButtons collects the points of the
 * buttons now on screen, and ChooseSellKeepPress turns those points and the wanted choice into one
 * press, or nothing when no fitting button was found. The choice can be read from text, and its
 * name is the same word.
 */
#include "app/bot/SellKeepAnswer.h"

#include "app/bot/ButtonPress.h"

namespace app {

std::optional<SellKeepChoice> ParseSellKeepChoice(std::string_view text) {
    if (text == "auto") return SellKeepChoice::Auto;
    if (text == "keep") return SellKeepChoice::Keep;
    if (text == "sell") return SellKeepChoice::Sell;
    return std::nullopt;
}

const char* SellKeepChoiceName(SellKeepChoice choice) {
    switch (choice) {
        case SellKeepChoice::Auto:
            return "auto";
        case SellKeepChoice::Keep:
            return "keep";
        case SellKeepChoice::Sell:
            return "sell";
    }
    return "?";
}

SellKeepButtons FindSellKeepButtons(engine::Engine& engine) {
    SellKeepButtons found;
    const engine::UIEventSystem* ui = engine.GetSystem<engine::UIEventSystem>();
    if (!ui) return found;
    // One look at every label for the three: the ending asks every frame until it answers.
    for (engine::TextLabel* text : engine.ComponentsOfType<engine::TextLabel>()) {
        if (!text) continue;
        const std::string_view label = text->text();
        std::optional<engine::Vector2>* slot = label == "Keep"    ? &found.keep
                                               : label == "Owned" ? &found.owned
                                               : label == "Sell"  ? &found.sell
                                                                  : nullptr;
        // A filled slot is kept, so the first label to give a point wins over later duplicates.
        if (!slot || *slot) continue;
        *slot = LabelledButtonPoint(*ui, *text);
    }
    return found;
}

std::optional<SellKeepPress> ChooseSellKeepPress(SellKeepChoice choice, const SellKeepButtons& b) {
    const auto keep = [&]() -> std::optional<SellKeepPress> {
        if (b.keep) return SellKeepPress{"Keep", "keep", *b.keep};
        // Owned stands in for a missing Keep and is still reported as "keep".
        if (b.owned) return SellKeepPress{"Owned", "keep", *b.owned};
        return std::nullopt;
    };
    const auto sell = [&]() -> std::optional<SellKeepPress> {
        if (b.sell) return SellKeepPress{"Sell", "sell", *b.sell};
        return std::nullopt;
    };
    switch (choice) {
        case SellKeepChoice::Keep:
            return keep();
        case SellKeepChoice::Sell:
            return sell();
        case SellKeepChoice::Auto:
            if (b.keep) return keep();
            // Owned without Keep makes auto sell, where an explicit keep would press Owned; if
            // Sell has no point yet, nothing is pressed. Sell alone is not enough for auto.
            if (b.owned) return sell();
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace app
