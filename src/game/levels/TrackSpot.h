// TrackSpot: where a level puts an obstacle or a pickup on its track, as its designer writes
// it: at a distance from the start, or a few units in front of one of the level's gate rows,
// and sideways from the centre line (or the row's lane).
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "game/run/DataCollectible.h"
#include "game/run/Gate.h"

namespace game {

struct TrackSpot {
    // Distance from the start; NaN when the spot stands by a row instead.
    float at = std::numeric_limits<float>::quiet_NaN();
    // The row it stands in front of, from 1 (as the rows are named); 0 for none.
    int row = 0;
    // How far in front of that row.
    float before = 5;
    // Sideways, positive to the right: from the centre line, or from the row's lane.
    float lane = 0;

    bool placed() const { return !std::isnan(at); }
    // Its distance from the start, given where the rows stand.
    [[nodiscard]] double Distance(const std::vector<double>& rowDistances) const {
        if (placed() || row < 1 || static_cast<size_t>(row) > rowDistances.size()) return at;
        return rowDistances[static_cast<size_t>(row) - 1] - before;
    }
};

// An obstacle from the track kit's template. With a side, its obstacle area puts it in that
// lane; without one it stands where the spot is.
struct ObstacleSpot : TrackSpot {
    Gate::gateSide side = Gate::gateSide::LEFT;
    bool sided = false;  // whether content gives a side
    // The template's own malus unless content gives one.
    int malus = 0;
    bool ownMalus = false;
};

struct PickupSpot : TrackSpot {
    DataCollectible::CollectibleType type = DataCollectible::CollectibleType::DATA;
};

}  // namespace game
