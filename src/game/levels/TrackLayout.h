// TrackLayout: a level's track as its designer writes it: the pieces of the track, the rows
// of gates along it, and the obstacles and pickups standing on it. Rows that give no distance are
// spread: the first at firstRow, the next ones rowSpacing apart, or (rowSpacing 0) evenly up to
// kLastRowBeforeEnd before the end.
#pragma once

#include <vector>

#include "game/levels/GateRow.h"
#include "game/levels/TrackShape.h"
#include "game/levels/TrackSpot.h"

namespace game {

struct TrackLayout {
    static constexpr double kLastRowBeforeEnd = 20;

    std::vector<TrackPiece> pieces;
    std::vector<GateRow> rows;
    // Placed after the rows, so they never move a row.
    std::vector<ObstacleSpot> obstacles;
    std::vector<PickupSpot> pickups;
    float firstRow = 30;
    float rowSpacing = 0;

    // The distance of each row from the start, on a track of `length`.
    [[nodiscard]] std::vector<double> RowDistances(double length) const;
};

}  // namespace game
