/*
 * Pins down the results of the scalar helpers, the float to int conversions, the quaternions and
 * the seeded random numbers, largely as tables of inputs and expected values. Integers are
 * compared exactly, floats and vectors within a tolerance. The random generator is reached through
 * static calls and so is shared state, which is why its test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VecNear.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

using namespace engine;

TEST(Mathf, ScalarHelpers) {
    // The less obvious rows: InverseLerp over the empty span 3 to 3 gives 0 instead of dividing by
    // zero, PingPong(4, 3) climbs to 3 and comes back 1 to 2, and DeltaAngle takes the short way
    // through 360, so 350 to 10 is +20. Round sends ties to the even neighbour, 2.5 to 2 but 3.5
    // to 4.
    struct Case {
        float got, want;
    } cases[] = {
        {Mathf::Clamp(5.0f, 0.0f, 3.0f), 3},
        {Mathf::Clamp01(-1), 0},
        {Mathf::Lerp(0, 10, 1.5f), 10},
        {Mathf::LerpUnclamped(0, 10, 1.5f), 15},
        {Mathf::InverseLerp(10, 20, 15), 0.5f},
        {Mathf::InverseLerp(3, 3, 9), 0},
        {Mathf::Repeat(-1, 3), 2},
        {Mathf::PingPong(4, 3), 2},
        {Mathf::Round(2.5f), 2},
        {Mathf::Round(3.5f), 4},
        {Mathf::Round(-2.5f), -2},
        {Mathf::MoveTowards(0, 10, 3), 3},
        {Mathf::MoveTowards(9, 10, 3), 10},
        {Mathf::DeltaAngle(350, 10), 20},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.got, c.want);
}

// Float to int: toward zero, rounded (ties to even), down and up, all saturating at the int
// range, NaN reading 0; and 32-bit wrap-around arithmetic.
TEST(Mathf, IntConversionsSaturateAndArithmeticWraps) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        int truncated, rounded, floored, ceiled;
    };
    // The large rows sit on both sides of the int limits. 2147483648 is 2^31, one more than the
    // largest int, while -2147483648 still fits; -2147483904 is the next float below it and has to
    // saturate.
    const Case cases[] = {
        {2.9f, 2, 3, 2, 3},
        {-2.9f, -2, -3, -3, -2},
        {2.5f, 2, 2, 2, 3},
        {-0.5f, 0, 0, -1, 0},
        {2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520},  // the largest below 2^31
        {2147483648.0f, kMax, kMax, kMax, kMax},
        {-2147483648.0f, kMin, kMin, kMin, kMin},
        {-2147483904.0f, kMin, kMin, kMin, kMin},
        {1e30f, kMax, kMax, kMax, kMax},
        {-1e30f, kMin, kMin, kMin, kMin},
        {inf, kMax, kMax, kMax, kMax},
        {-inf, kMin, kMin, kMin, kMin},
        {std::nanf(""), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Mathf::TruncateToInt(c.v), c.truncated);
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.rounded);
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floored);
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceiled);
    }
    EXPECT_EQ(Mathf::WrapAdd(kMax, 1), kMin);
    EXPECT_EQ(Mathf::WrapAdd(kMin, -1), kMax);
    EXPECT_EQ(Mathf::WrapAdd(-5, 3), -2);
    EXPECT_EQ(Mathf::WrapMultiply(kMin, -1), kMin);
    EXPECT_EQ(Mathf::WrapMultiply(65536, 65536), 0);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    // v carries the speed from one call to the next, so it has to live outside the loop. 300 steps
    // of 1/60 s make 5 s, 25 times the smoothing time of 0.2.
    float v = 0, x = 0;
    for (int i = 0; i < 300; ++i) {
        x = Mathf::SmoothDamp(x, 1, v, 0.2f, 1.0f / 60);
        ASSERT_LE(x, 1.0f);
    }
    EXPECT_NEAR(x, 1.0f, 1e-3f);
}

TEST(Quaternion, EulerAxisAndRoundTrips) {
    EXPECT_VEC_NEAR(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-4f);
    EXPECT_VEC_NEAR(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), 1e-4f);
    EXPECT_VEC_NEAR(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), 1e-4f);
    // The round trip compares rotations, not angles, since different triples can name the same
    // rotation: 350 and -10 degrees, for example.
    Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 180}, {80, 10, 5}};
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_VEC_NEAR(Quaternion::Euler(10, 20, 30).eulerAngles(), Vector3(10, 20, 30), 1e-4f);
}

TEST(Quaternion, LookInverseAndInterpolation) {
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    EXPECT_VEC_NEAR(look * Vector3::forward(), Vector3(1, 0, 0), 1e-4f);
    EXPECT_VEC_NEAR(look * Vector3::up(), Vector3(0, 1, 0), 1e-4f);
    Quaternion q = Quaternion::Euler(30, 40, 50);
    EXPECT_TRUE(Quaternion::Inverse(q) * q == Quaternion::identity());
    // Half of a 90 degree turn about one axis is the 45 degree turn about it, so the angle between
    // the two should vanish.
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_TRUE(Quaternion::Lerp(q, q, 0.3f) == q);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f,
                1e-3f);
}

TEST(Random, SeededRangesRespectTheirBounds) {
    Random::InitState(42);
    int first = Random::Range(0, 1000);
    bool sawLow = false, sawHigh = false;
    // For ints the upper bound is left out, so Range(0, 3) yields 0 to 2, and both ends must turn
    // up within the 2000 draws. For floats the upper bound itself is allowed.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Seeding again restarts the sequence however many numbers were drawn in between, so the first
    // draw comes back.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), first);
    Quaternion r = Random::rotation();
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(r, r)), 1.0f, 1e-5f);
}
