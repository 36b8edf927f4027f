/*
 * Works out how far along the track each row of gates stands, from its own distance or from an
 * even spread.
 */
#include "game/levels/TrackLayout.h"

#include <algorithm>

namespace game {

std::vector<double> TrackLayout::RowDistances(double length) const {
    const size_t n = rows.size();
    // Five rows on a track of 200 with firstRow 30 get (200 - 30 - 20) / 4 = 37.5. The divisor is
    // at least 1, so no row or a single row does not divide by zero.
    const double spacing = rowSpacing > 0
                               ? rowSpacing
                               : (length - firstRow - kLastRowBeforeEnd) /
                                     static_cast<double>(std::max<size_t>(1, n > 0 ? n - 1 : 0));
    std::vector<double> out;
    out.reserve(n);
    // A placed row still uses up its index, so the spread rows after it stay where they would be
    // without it.
    for (size_t i = 0; i < n; ++i)
        out.push_back(rows[i].placed() ? rows[i].at : firstRow + static_cast<double>(i) * spacing);
    return out;
}

}  // namespace game
