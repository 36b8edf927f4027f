// GateRow: one row of gates across a level's track, as a level names it: its kind (a pair with
// a left and a right gate, a single gate in one lane, or a gate sweeping across), each gate's
// action and amount, and where it stands (by distance along the track and lane across it).
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "game/run/EvolutionUnitManager.h"
#include "game/run/Gate.h"

namespace game {

// A gate of a row, written [action, amount] in content: ["ADD", 30].
struct RowGate {
    EvolutionUnitManager::evolutionUnitAction action =
        EvolutionUnitManager::evolutionUnitAction::ADD;
    int amount = 0;
};

struct GateRow {
    enum class Kind { Pair, Single, Sweep };

    // Set from which of pair, single and sweep content gives.
    Kind kind = Kind::Pair;
    std::vector<RowGate> pair;  // left, then right
    RowGate single;
    Gate::gateSide side = Gate::gateSide::LEFT;  // the single gate's lane
    RowGate sweep;
    // Distance from the start; NaN (not given) spreads the row with the others (TrackLayout).
    float at = std::numeric_limits<float>::quiet_NaN();
    // Sideways from the centre line, positive to the right.
    float lane = 0;

    bool placed() const { return !std::isnan(at); }
};

}  // namespace game
