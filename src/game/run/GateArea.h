// GateArea: a left/right pair of gates; the pair's parameters are authored here and pushed into
// both gates at creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/run/Gate.h"

namespace game {

class GateArea : public engine::Component {
public:
    engine::Ref<Gate> leftGate;
    engine::Ref<Gate> rightGate;
    Gate::GateParameters leftGateParameters;
    Gate::GateParameters rightGateParameters;

    // Copies each side's parameters into its gate, then redraws the left gate, then the right.
    void UpdateVisual();

    void OnCreate() override { UpdateVisual(); }
};

}  // namespace game
