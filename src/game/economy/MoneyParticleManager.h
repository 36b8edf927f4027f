// MoneyParticleManager: the reaction popup shown for every change of the player's value: an
// exclamation picked at random and the signed change in the compact number format with "$",
// coloured by its sign, played by the animator's "fade" trigger. Callers reach it through
// Instance; one manager lives at a time.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/TextLabel.h"

namespace game {

class MoneyParticleManager : public engine::Component {
public:
    static constexpr int kFadeTrigger = engine::Animator::StringToHash("fade");

    engine::Ref<engine::TextLabel> text;
    engine::Color positiveColor = engine::Color::green();
    engine::Color negativeColor = engine::Color::red();
    // Plays the popup on its trigger "fade".
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> positiveReactions;
    std::vector<std::string> negativeReactions;

    // The live instance; empty when the scene has none (callers then fail with a null reference).
    [[nodiscard]] static engine::Ref<MoneyParticleManager> Instance() { return _instance; }

    // A second manager removes itself while the first lives. The record is not cleared on
    // destruction: a destroyed instance reads empty, so the next one created takes over.
    void OnCreate() override;
    // Makes room in the label for the longest popup (once its authored text is in), so popups
    // during a race don't allocate.
    void OnStart() override;

    // A change of 1 or more: positiveColor and a positive reaction; 0 or less: negativeColor and
    // a negative one. Text: reaction + "\n" + compact(value) + "$" ("-250$", "0$"). Throws
    // ArgumentOutOfRangeError when the list to pick from is empty, NullReferenceError without a
    // text or an animator.
    void Popup(int value);

private:
    inline static engine::Ref<MoneyParticleManager> _instance;
    std::string popupText_;
};

}  // namespace game
