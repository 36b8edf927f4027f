// GateStatic: a single gate in a fixed lane, or in a lane drawn at random at creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/run/Gate.h"

namespace game {

class GateStatic : public engine::Component {
public:
    Gate::gateSide myGateSide = Gate::gateSide::LEFT;
    bool isRandomSide = false;
    engine::Ref<Gate> gate;
    Gate::GateParameters gateParameters;

    // Copies the parameters into the gate, puts it in its lane (local x -2.5 or 2.5, y and z
    // kept) and redraws it. A side other than LEFT or RIGHT throws ArgumentOutOfRangeError after
    // the copy, leaving the gate where it was authored.
    void UpdateVisual();

    // With isRandomSide, draws the side (each with equal chance) first.
    void OnCreate() override;
};

}  // namespace game
