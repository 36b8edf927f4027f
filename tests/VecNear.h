// A vector assertion that prints the vector got, for tests that compare positions and directions.
#pragma once

#include <gtest/gtest.h>

// A vector within `tol` of another, printing the one got.
#define EXPECT_VEC_NEAR(a, b, tol)          \
    EXPECT_LT(((a) - (b)).magnitude(), tol) \
        << "got (" << (a).x << ", " << (a).y << ", " << (a).z << ")"
