// GateBounce: a gate that sweeps from lane to lane, x from -2.25 to 2.25 and back every 4.5 s
// of game time, each one at its own phase.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/run/Gate.h"

namespace game {

class GateBounce : public engine::Component {
public:
    engine::Ref<Gate> gate;
    Gate::GateParameters gateParameters;
    // Phase, in units of the sweep; drawn in [0, 2] at creation.
    float offset = 0;

    // Copies the parameters into the gate and redraws it.
    void UpdateVisual();
    // The gate's local position at scaled game time t: (PingPong(2t + offset, 4.5) - 2.25, 0,
    // 0.98).
    [[nodiscard]] engine::Vector3 PositionAt(float t) const;

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace game
