// HitFXCanvas: the full-screen colour flash played when the player's value changes or a pickup
// is collected. For now only its entry point exists, so the run can already call it; the flash
// itself (canvas-group alpha along a designer curve) is still to be drawn.
#pragma once

#include "engine/math/Math.h"
#include "game/framework/Singleton.h"

namespace game {

class HitFXCanvas : public Singleton<HitFXCanvas> {
public:
    // One flash of `color` lasting `time` seconds. Does nothing yet.
    void TemporaryHit(engine::Color /*color*/, float /*time*/) {}
};

}  // namespace game
