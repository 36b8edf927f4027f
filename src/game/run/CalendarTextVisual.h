// CalendarTextVisual: the label beside the tag that plays a positive or a negative animation
// when the player's value changes.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "game/framework/Singleton.h"

namespace game {

class CalendarTextVisual : public Singleton<CalendarTextVisual> {
public:
    // May be empty: the toggles then do nothing.
    engine::Ref<engine::Animator> myAnimator;

    // Fire trigger "positive" / "negative" on myAnimator when it is set.
    void TogglePositive();
    void ToggleNegative();
};

}  // namespace game
