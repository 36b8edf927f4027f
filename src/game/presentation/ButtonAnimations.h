// ButtonAnimations: how pressable buttons move, shared by every button that names it: the
// press and release tweens and the idle pulse.
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace game {

// Which way a pressed button goes: smaller (initial scale / animStrength) or larger (x).
enum class ScaleWay { Decrease = 0, Increase = 1 };

class ButtonAnimations : public engine::Asset {
public:
    // Scale factor of the press and of the idle pulse.
    float animStrength = 1.1f;

    // Press and release tweens.
    bool inputAnim = true;
    float downAnimDuration = 0.1f;
    ScaleWay scaleWay = ScaleWay::Increase;
    engine::Ease downEaseType = engine::Ease::OutQuad;
    float upAnimDuration = 0.1f;
    engine::Ease upEaseType = engine::Ease::OutQuad;

    // Idle pulse: from initial / animStrength (curve 0) to initial x animStrength (curve 1) over
    // `duration`, after a pause of `interval` before each pulse. The default curve swells and
    // comes back, so each pulse ends where the next one starts.
    bool loopAnim = true;
    engine::AnimationCurve loopCurve{{{0, 0}, {0.5f, 1}, {1, 0}}};
    float duration = 1;
    float interval = 1;
};

}  // namespace game
