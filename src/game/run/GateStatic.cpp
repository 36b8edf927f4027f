/*
 * Places one gate in its lane and has it draw its amount.
 */
#include "game/run/GateStatic.h"

#include <optional>
#include <string>

#include "engine/core/Errors.h"

namespace game {

namespace {
constexpr float kLaneX = 2.5f;
}

void GateStatic::OnCreate() {
    // Must precede UpdateVisual, which turns the side into a position; the draw replaces the
    // authored side.
    if (isRandomSide) myGateSide = Gate::RandomSide();
    UpdateVisual();
}

void GateStatic::UpdateVisual() {
    Gate& g = *gate;
    g._gateParameters = gateParameters;
    const std::optional<float> x = Gate::LaneX(myGateSide, kLaneX);
    if (!x)
        throw engine::ArgumentOutOfRangeError(
            "GateStatic.myGateSide: " + std::to_string(static_cast<int>(myGateSide)) +
            " is not a side (LEFT or RIGHT)");
    // Read first so that only x changes.
    engine::Vector3 p = g.transform().localPosition();
    g.transform().SetLocalPosition({*x, p.y, p.z});
    g.UpdateVisual();
}

}  // namespace game
