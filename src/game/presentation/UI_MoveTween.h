// UI_MoveTween: slides a UI element from one anchored position to another after a pause, once
// or over and over, while enabled. Disabled, it stops where it is; enabled again, it starts over
// from the first position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UI_MoveTween : public engine::Component {
public:
    // The element that moves; the RectTransform on this object when left empty.
    engine::Ref<engine::RectTransform> target;
    engine::Vector2 pointA_offset;
    engine::Vector2 pointB_offset;
    engine::Ease easeType = engine::Ease::Linear;
    // `duration` is then a speed, in anchored-position units per second.
    bool speedBased = false;
    float duration = 1;
    // Seconds before each move, scaled time.
    float delay = 1;
    bool isLooped = true;

    // Puts the element at pointA_offset and starts the move. Throws NullReferenceError when
    // there is no target and no RectTransform on this object.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle tween_;
};

}  // namespace game
