// TrackLayout: a level's track as its designer writes it: the pieces of the track and the rows
// of gates along it. Rows that give no distance are spread: the first at firstRow, the next ones
// rowSpacing apart, or (rowSpacing 0) evenly up to kLastRowBeforeEnd before the end.
#pragma once

#include <vector>

#include "game/levels/GateRow.h"
#include "game/levels/TrackShape.h"

namespace game {

struct TrackLayout {
    static constexpr double kLastRowBeforeEnd = 20;

    std::vector<TrackPiece> pieces;
    std::vector<GateRow> rows;
    float firstRow = 30;
    float rowSpacing = 0;

    // The distance of each row from the start, on a track of `length`.
    [[nodiscard]] std::vector<double> RowDistances(double length) const;
};

}  // namespace game
