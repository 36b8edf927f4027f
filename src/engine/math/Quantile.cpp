/*
 * Sorts its own copy of the sample and interpolates between the two values around the wanted rank.
 */
#include "engine/math/Quantile.h"

#include <algorithm>
#include <cmath>

namespace engine {

double Quantile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Four values and a share of 0.5 give rank 1.5, halfway between the second and third.
    const double at = std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, values.size() - 1);
    const double t = at - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * t;
}

}  // namespace engine
