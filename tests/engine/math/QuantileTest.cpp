// Quantiles of a sample, as the balance charts and the page's frame times take them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Quantile.h"

namespace {

TEST(Quantile, InterpolatesBetweenSortedValues) {
    struct Case {
        std::vector<double> values;
        double share, expected;
    };
    const std::vector<Case> cases = {
        {{}, 0.5, 0},      {{7}, 0.9, 7},     {{3, 1, 2}, 0.5, 2}, {{1, 2, 3, 4}, 0.5, 2.5},
        {{0, 10}, 0.1, 1}, {{0, 10}, 0.9, 9}, {{5, 1, 9}, 0, 1},   {{5, 1, 9}, 1, 9},
        {{5, 1, 9}, 2, 9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::Quantile(c.values, c.share), c.expected, 1e-9) << c.share;
}

}  // namespace
