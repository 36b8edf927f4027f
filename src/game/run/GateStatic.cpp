#include "game/run/GateStatic.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Random.h"

namespace game {

namespace {
constexpr float kLaneX = 2.5f;
}

void GateStatic::OnCreate() {
    if (isRandomSide) myGateSide = static_cast<Gate::gateSide>(engine::Random::Range(0, 2));
    UpdateVisual();
}

void GateStatic::UpdateVisual() {
    Gate& g = *gate;
    g._gateParameters = gateParameters;
    float x = 0;
    switch (myGateSide) {
        case Gate::gateSide::LEFT:
            x = -kLaneX;
            break;
        case Gate::gateSide::RIGHT:
            x = kLaneX;
            break;
        default:
            throw engine::ArgumentOutOfRangeError(
                "GateStatic.myGateSide: " + std::to_string(static_cast<int>(myGateSide)) +
                " is not a side (LEFT or RIGHT)");
    }
    engine::Vector3 p = g.transform().localPosition();
    g.transform().SetLocalPosition({x, p.y, p.z});
    g.UpdateVisual();
}

}  // namespace game
