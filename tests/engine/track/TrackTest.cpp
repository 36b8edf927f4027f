/*
 * Builds spline paths from literal control points and checks their queries against geometry that
 * can be worked out by hand, or against a dense run of samples. Percent, from 0 to 1, is the
 * shared coordinate: Evaluate turns it into a world position and frame, Project turns a world
 * position back into it, and Travel shifts it by a distance. Several tests change points or
 * transforms between two queries and expect the second to see the change with no call in between.
 * The follower tests bind a runner to a 100-unit line, step the engine by frames, and read back
 * its percent, its position and a count of end events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// Unevenly spaced, turning and climbing: the shapes where a naive parameterisation goes wrong.
const std::vector<Vector3> kWinding = {{0, 0, 0},   {0, 0, 2},   {3, 0, 12},
                                       {10, 2, 14}, {11, 2, 15}, {20, 0, 30}};
// Two legs of 20 units, 2 apart and run in opposite directions, so that places far apart along the
// path lie close together in space.
const std::vector<Vector3> kHairpin = {{0, 0, 0}, {0, 0, 20}, {1, 0, 21}, {2, 0, 20}, {2, 0, 0}};
}  // namespace

class Splines : public EngineTest {
protected:
    // Each call creates a new object, so a test that calls this twice has two independent paths.
    // The parent is optional and lets a test move the path through an ancestor.
    SplinePath& MakePath(std::vector<Vector3> points, Transform* parent = nullptr) {
        auto& path = Create("track", parent).AddComponent<SplinePath>();
        path.SetPoints(std::move(points));
        return path;
    }
};

// The transform turns, shifts and scales the path at once, so a query that returned local
// coordinates, or left out one of the three, would miss the expected points.
TEST_F(Splines, PassesThroughEveryControlPointInWorldSpace) {
    struct Case {
        std::vector<Vector3> points;
        SplinePath::Parameterization kind;
    };
    const Case cases[] = {{kWinding, SplinePath::Parameterization::Centripetal},
                          {kWinding, SplinePath::Parameterization::Uniform},
                          {kHairpin, SplinePath::Parameterization::Centripetal}};
    for (const Case& c : cases) {
        auto& path = MakePath(c.points);
        path.parameterization = c.kind;
        path.transform().SetPosition({5, 1, -3});
        path.transform().SetRotation(Quaternion::Euler(0, 30, 0));
        path.transform().SetLocalScale({2, 2, 2});
        // Comes after the kind and the transform are set, so that the samples queried below belong
        // to this case's settings.
        path.Rebuild();
        EXPECT_VEC_NEAR(path.Evaluate(0).position,
                        path.transform().TransformPoint(c.points.front()), 1e-4f);
        EXPECT_VEC_NEAR(path.Evaluate(1).position, path.transform().TransformPoint(c.points.back()),
                        1e-4f);
        // The percent of an inner control point depends on the curve's length up to it, so it is
        // not known beforehand. Project finds it and Evaluate must lead back to the same point,
        // which fails if the curve misses the point or if the two disagree.
        for (Vector3 local : c.points) {
            Vector3 world = path.transform().TransformPoint(local);
            EXPECT_VEC_NEAR(path.Evaluate(path.Project(world)).position, world, 1e-3f);
        }
    }
}

// A long path (many boxes of many boxes) meandering along z: each point beside it projects to
// the nearest of a dense run of samples of the path, wherever along it the point lies.
TEST_F(Splines, ProjectFindsTheNearestPartOfALongPath) {
    std::vector<Vector3> points;
    // Control points advance 6 units in z while x swings by 8 either way, one swing taking about
    // 18 points. The path is therefore at least 399 * 6 = 2394 units long.
    for (int i = 0; i < 400; ++i)
        points.push_back({8.0f * std::sin(0.35f * static_cast<float>(i)),
                          0.5f * std::cos(0.2f * static_cast<float>(i)),
                          6.0f * static_cast<float>(i)});
    auto& path = MakePath(points);
    path.samplesPerSegment = 12;
    // On a path of roughly 2500 units this puts the samples about 0.06 apart, well inside the
    // tolerance of 0.5 units used below.
    constexpr int kSamples = 40000;
    std::vector<Vector3> dense;
    for (int k = 0; k <= kSamples; ++k)
        dense.push_back(path.Evaluate(k / double(kSamples)).position);
    const float total = path.length();
    for (int n = 0; n < 300; ++n) {
        // Scatters the test points along the path instead of walking it in order: n = 1 gives
        // 0.919, n = 2 gives 0.838, n = 3 gives 0.757. As 7919 and 1000 share no factor, the 300
        // values are all different.
        const double along = (n * 7919 % 1000) / 1000.0;
        const Vector3 on = path.Evaluate(along).position;
        const Vector3 p =
            on + Vector3{static_cast<float>(n % 7) - 3.0f, 1.5f, static_cast<float>(n % 5) - 2.0f};
        size_t nearest = 0;
        for (size_t k = 1; k < dense.size(); ++k)
            if ((dense[k] - p).sqrMagnitude() < (dense[nearest] - p).sqrMagnitude()) nearest = k;
        const double expected = nearest / double(kSamples);
        // Both percents are multiplied by the length so that the tolerance is in units of
        // distance. A bare percent error of 0.001 would already be more than 2 units here.
        EXPECT_NEAR(path.Project(p) * total, expected * total, 0.5) << "point " << n;
    }
}

// Percent has to measure distance and not the curve's own parameter. The control points are
// unevenly spaced, so stepping the parameter evenly would give long steps on long segments and
// short ones on short segments.
TEST_F(Splines, EqualPercentStepsCoverEqualDistances) {
    for (const auto& points : {kWinding, kHairpin}) {
        auto& path = MakePath(points);
        const int steps = 200;
        const float expected = path.length() / steps;
        float total = 0;
        Vector3 previous = path.Evaluate(0).position;
        for (int i = 1; i <= steps; ++i) {
            Vector3 p = path.Evaluate(static_cast<double>(i) / steps).position;
            float chord = (p - previous).magnitude();
            // A chord is never longer than the arc it spans and falls a little short on bends,
            // hence a tolerance of one percent of the step and not an exact match.
            EXPECT_NEAR(chord, expected, expected * 0.01f) << "step " << i;
            total += chord;
            previous = p;
        }
        // The chords together must add up to the reported length, which ties length() to the
        // positions that Evaluate returns.
        EXPECT_NEAR(total, path.length(), path.length() * 0.002f);
        EXPECT_NEAR(path.DistanceAtPercent(0.25), path.length() * 0.25f, 1e-3f);
        EXPECT_NEAR(path.PercentAtDistance(path.length() * 0.75f), 0.75, 1e-5);
    }
}

TEST_F(Splines, StraightPathHasStraightTangentUpAndLength) {
    // The middle point lies at 10 of 30 units, so percent 1/3 must land on it. Were percent shared
    // out by segment, the middle point would sit at 0.5 instead.
    auto& path = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    EXPECT_NEAR(path.length(), 30.0f, 1e-3f);
    for (double p : {0.0, 0.2, 1.0 / 3.0, 0.5, 0.9, 1.0}) {
        SplineSample s = path.Evaluate(p);
        EXPECT_VEC_NEAR(s.tangent, Vector3::forward(), 1e-4f);
        EXPECT_VEC_NEAR(s.up, Vector3::up(), 1e-4f);
        EXPECT_VEC_NEAR(s.position, Vector3(0, 0, 30.0f * static_cast<float>(p)), 1e-3f);
    }
    // Placed by its transform: turned a quarter to the right and scaled, it runs along +x.
    path.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Length is measured in world units: scale 2 makes 30 units into 60, and the middle moves from
    // local z = 15 to world x = 30.
    path.transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path.length(), 60.0f, 1e-3f);
    EXPECT_VEC_NEAR(path.Evaluate(0.5).tangent, Vector3::right(), 1e-4f);
    EXPECT_VEC_NEAR(path.Evaluate(0.5).position, Vector3(30, 0, 0), 1e-3f);
}

TEST_F(Splines, TwoPointPathIsTheSegment) {
    // The change is (3, 4, 0), a 3-4-5 triangle: length 5, direction (0.6, 0.8, 0), middle (2.5,
    // 2, 0).
    auto& path = MakePath({{1, 0, 0}, {4, 4, 0}});
    EXPECT_NEAR(path.length(), 5.0f, 1e-4f);
    EXPECT_VEC_NEAR(path.Evaluate(0.5).position, Vector3(2.5f, 2, 0), 1e-4f);
    EXPECT_VEC_NEAR(path.Evaluate(0.5).tangent, Vector3(0.6f, 0.8f, 0), 1e-4f);
    // Up stays perpendicular to a climbing tangent, leaning back from world up, never rolling.
    SplineSample s = path.Evaluate(0.5);
    EXPECT_NEAR(Vector3::Dot(s.up, s.tangent), 0.0f, 1e-4f);
    // A level right vector is what no roll means here. Being perpendicular to the tangent would
    // not be enough, since up could still be spun around it.
    EXPECT_NEAR(s.right().y, 0.0f, 1e-4f);
}

TEST_F(Splines, ClimbingTurnsNeverRoll) {
    // A ramp that climbs while it turns a full quarter, then comes down.
    auto& path = MakePath({{0, 0, 0}, {0, 2, 10}, {5, 4, 18}, {15, 5, 20}, {25, 0, 20}});
    for (int i = 0; i <= 100; ++i) {
        SplineSample s = path.Evaluate(i / 100.0);
        EXPECT_NEAR(s.up.magnitude(), 1.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(s.up, s.tangent), 0.0f, 1e-3f);
        EXPECT_NEAR(s.right().y, 0.0f, 1e-3f) << "rolled at " << i;
        // The checks above would also accept a frame that is upside down, so up must point above
        // the horizon as well.
        EXPECT_GT(s.up.y, 0.0f);
    }
}

TEST_F(Splines, VerticalTangentStillHasAFrame) {
    // The tangent is parallel to world up, so world up cannot tell which way is sideways. The test
    // asks for a unit up vector perpendicular to the tangent and leaves its heading open.
    auto& path = MakePath({{0, 0, 0}, {0, 10, 0}});
    SplineSample s = path.Evaluate(0.5);
    EXPECT_VEC_NEAR(s.tangent, Vector3::up(), 1e-4f);
    EXPECT_NEAR(s.up.magnitude(), 1.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(s.up, s.tangent), 0.0f, 1e-3f);
}

TEST_F(Splines, TravelAndProjectAreArcLengthBased) {
    auto& path = MakePath({{0, 0, 0}, {0, 0, 40}});
    // On 40 units, 0.25 is 10 units in, and 10 more make 20, or 0.5. The next two calls would end
    // at -10 and at 136 units and are held to the path's ends.
    EXPECT_NEAR(path.Travel(0.25, 10.0f), 0.5, 1e-6);
    EXPECT_NEAR(path.Travel(0.25, -20.0f), 0.0, 1e-9);
    EXPECT_NEAR(path.Travel(0.9, 100.0f), 1.0, 1e-9);
    // The 3 units to the side drop out and 10 of 40 units remain. Points before the start or
    // beyond the end project to that end.
    EXPECT_NEAR(path.Project({3, 0, 10}), 0.25, 1e-5);
    EXPECT_NEAR(path.Project({0, 0, -5}), 0.0, 1e-9);
    EXPECT_NEAR(path.Project({0, 0, 99}), 1.0, 1e-9);
}

// A point followed along a path (a gate sweeping across its lanes as the runner nears it),
// projected each step from where it was last, lands where a search of the whole path does: on
// winding climbs, and on switchbacks whose legs run side by side, back and forth, 4 apart.
TEST_F(Splines, ProjectNearAgreesWithProjectAlongTheWholePath) {
    // Six legs along z, each 4 units in x from the last. Even legs run from 0 to 30 and odd ones
    // back from 30 to 0, so the end of one leg faces the start of the next.
    std::vector<Vector3> switchbacks;
    for (int leg = 0; leg < 6; ++leg) {
        const float x = 4.0f * static_cast<float>(leg), from = leg % 2 ? 30.0f : 0.0f;
        switchbacks.push_back({x, 0, from});
        switchbacks.push_back({x, 0, 30 - from});
    }
    struct Case {
        const std::vector<Vector3>& points;
        float gap;  // between legs that run side by side
    };
    for (const Case& c : {Case{kWinding, 4}, Case{kHairpin, 2}, Case{switchbacks, 4}}) {
        const SplinePath& path = MakePath(c.points);
        const float gap = c.gap;
        double last = 0;
        int steps = 0;
        // Travel stops at 1, which ends the loop. Steps are a quarter of a unit, so the point
        // moves little between two projections.
        for (double p = 0; p < 1; p = path.Travel(p, 0.25f), ++steps) {
            const SplineSample s = path.Evaluate(p);
            // Across the lanes and back, never near half-way to the next leg.
            const float offset = 0.3f * gap * std::sin(static_cast<float>(steps) * 0.3f);
            // With a gap of 4 the swing reaches 1.2 to either side, short of the 2 units at which
            // the neighbouring leg would be just as near.
            const Vector3 at = s.position + s.right() * offset;
            const double near = path.ProjectNear(at, last, 3.0f);
            // Stops at the first mismatch, because each answer is the starting place of the next
            // search and one wrong answer would spoil those after it.
            ASSERT_DOUBLE_EQ(near, path.Project(at)) << "at percent " << p << ", offset " << offset;
            last = near;
        }
        // Guards against a loop that ended at once and so compared next to nothing.
        EXPECT_GT(steps, 30);
    }
}

TEST_F(Splines, ProjectNearKeepsToItsOwnStretchOfATrackThatComesBack) {
    const SplinePath& path = MakePath(kHairpin);
    // On the way back, nearer the outbound leg than its own: the whole path's nearest point is
    // on the outbound leg, the followed point's stays on the return.
    const double back = path.Project({2, 0, 5});
    // At x = 0.6 the point is 0.6 from the outbound leg at x = 0 and 1.4 from the return leg at x
    // = 2, so the two kinds of search must give different answers.
    const Vector3 drifted{0.6f, 0, 5};
    EXPECT_LT(path.Project(drifted), 0.5);
    EXPECT_NEAR(path.ProjectNear(drifted, back, 3.0f), back, 0.01);
}

TEST_F(Splines, ChangedPointsAreResampledOnTheNextQuery) {
    auto& path = MakePath({{0, 0, 0}, {0, 0, 10}});
    // This query makes the path sample itself, so that the changes below have old samples to
    // replace. Without it a path that never resampled could still pass.
    EXPECT_NEAR(path.length(), 10.0f, 1e-4f);
    path.SetPoint(1, {0, 0, 20});
    EXPECT_NEAR(path.length(), 20.0f, 1e-4f);
    path.AddPoint({0, 0, 25});
    EXPECT_NEAR(path.length(), 25.0f, 1e-3f);
    // There are three points by now, so index 3 is one past the last. SetPoint does not extend the
    // path; AddPoint does.
    EXPECT_THROW(path.SetPoint(3, {}), IndexOutOfRangeError);
}

TEST_F(Splines, ReplacedPointsAndAMovedPathAreSeenAtTheNextQuery) {
    auto& path = MakePath({{0, 0, 0}, {0, 0, 10}});
    EXPECT_VEC_NEAR(path.Evaluate(1).position, Vector3(0, 0, 10), 1e-4f);
    path.SetPoints({{0, 0, 0}, {4, 0, 0}});
    EXPECT_VEC_NEAR(path.Evaluate(1).position, Vector3(4, 0, 0), 1e-4f);
    // Moved only, then turned only: each is seen on its own.
    path.transform().SetPosition({0, 3, 0});
    EXPECT_VEC_NEAR(path.Evaluate(1).position, Vector3(4, 3, 0), 1e-4f);
    path.transform().SetRotation(Quaternion::Euler(0, -90, 0));
    // A turn of -90 about y takes local (4, 0, 0) to (0, 0, 4), and the earlier lift of 3 still
    // applies.
    EXPECT_VEC_NEAR(path.Evaluate(1).position, Vector3(0, 3, 4), 1e-4f);
    // Rolled about its own line: the same points, but the track's up turns with the object.
    auto& straight = MakePath({{0, 0, 0}, {0, 0, 10}});
    EXPECT_VEC_NEAR(straight.Evaluate(0.5).up, Vector3::up(), 1e-4f);
    // The end points stay where they were, so a change test that compared nothing but world
    // positions would miss this turn and keep the old up vector.
    straight.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_VEC_NEAR(straight.Evaluate(0.5).up, straight.transform().up(), 1e-4f);
}

TEST_F(Splines, TravelOnAPathWithoutLengthJumpsToTheEndItHeadsFor) {
    // Two equal points give length 0, so a distance cannot be divided by the length. The sign of
    // the distance picks the end, a distance of zero keeps the percent, and a percent out of range
    // is still clamped.
    auto& point = MakePath({{1, 2, 3}, {1, 2, 3}});
    EXPECT_EQ(point.Travel(0.3, 1.0f), 1.0);
    EXPECT_EQ(point.Travel(0.3, -1.0f), 0.0);
    EXPECT_EQ(point.Travel(0.3, 0.0f), 0.3);
    EXPECT_EQ(point.Travel(2.0, 0.0f), 1.0);
}

TEST_F(Splines, MovingThePathOrAnAncestorResamplesOnTheNextQuery) {
    auto& holder = Create("holder");
    auto& path = MakePath({{0, 0, 0}, {0, 0, 10}}, &holder.transform());
    struct Case {
        const char* what;
        std::function<void()> move;
        Vector3 start, end;
    };
    // The cases build on each other, so their order matters. The end starts at z = 10, moves to
    // (5, 0, 10) with the holder, swings to x = 5 + 10 = 15 with the path's turn, and reaches 5 +
    // 2 * 10 = 25 with the holder's scale.
    const Case cases[] = {
        {"nothing", [] {}, {0, 0, 0}, {0, 0, 10}},
        {"holder moved",
         [&] {
             holder.transform().SetPosition({5, 0, 0});
         },
         {5, 0, 0},
         {5, 0, 10}},
        {"path turned",
         [&] {
             path.transform().SetLocalEulerAngles({0, 90, 0});
         },
         {5, 0, 0},
         {15, 0, 0}},
        {"holder scaled",
         [&] {
             holder.transform().SetLocalScale({2, 2, 2});
         },
         {5, 0, 0},
         {25, 0, 0}},
        {"moved there and back",
         [&] {
             holder.transform().SetPosition({0, 0, 0});
             holder.transform().SetPosition({5, 0, 0});
         },
         {5, 0, 0},
         {25, 0, 0}},
    };
    for (const Case& c : cases) {
        c.move();
        EXPECT_VEC_NEAR(path.Evaluate(0).position, c.start, 1e-4f) << c.what;
        EXPECT_VEC_NEAR(path.Evaluate(1).position, c.end, 1e-4f) << c.what;
        EXPECT_NEAR(path.Project(c.end), 1.0, 1e-6) << c.what;
    }
}

TEST_F(Splines, DegeneratePathsStayOnTheirObject) {
    // Without points there is no curve, and Evaluate falls back to the object's own position.
    auto& none = MakePath({});
    none.transform().SetPosition({1, 2, 3});
    EXPECT_EQ(none.length(), 0.0f);
    EXPECT_VEC_NEAR(none.Evaluate(0.5).position, Vector3(1, 2, 3), 1e-5f);
    auto& one = MakePath({{0, 0, 4}, {0, 0, 4}});
    EXPECT_EQ(one.length(), 0.0f);
    EXPECT_VEC_NEAR(one.Evaluate(1).position, Vector3(0, 0, 4), 1e-5f);
    EXPECT_EQ(one.Travel(0, 1.0f), 1.0);
    // On a path without length every percent is the same place, and Project answers 0.
    EXPECT_EQ(one.Project({5, 5, 5}), 0.0);
}

class Followers : public EngineTest {
protected:
    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;
    int endCount = 0;

    // A straight 100-unit track along +x, and a runner bound to it.
    void SetUp() override {
        path = &Create("track").AddComponent<SplinePath>();
        path->SetPoints({{0, 0, 0}, {100, 0, 0}});
        follower = &Create("runner").AddComponent<SplineFollower>();
        follower->SetPath(path);
        // The listener counts into the fixture, so a test can tell a repeated end event from a
        // single one.
        follower->onEndReached.AddListener([this] { ++endCount; });
    }
    Vector3 position() const { return follower->transform().position(); }
};

TEST_F(Followers, AdvancesByFollowSpeedAlongThePathFacingForward) {
    follower->followSpeed = 6;
    // Sixty frames are one second, so speed 6 covers 6 of 100 units, or 0.06.
    Step(60);
    EXPECT_NEAR(follower->percent(), 0.06, 1e-4);
    EXPECT_VEC_NEAR(position(), Vector3(6, 0, 0), 1e-3f);
    EXPECT_VEC_NEAR(follower->transform().forward(), Vector3::right(), 1e-4f);
    EXPECT_VEC_NEAR(follower->transform().up(), Vector3::up(), 1e-4f);
}

TEST_F(Followers, BindingAPathPlacesAtItsStartAndAnySpeedMoves) {
    SplinePath& other = Create("other").AddComponent<SplinePath>();
    other.SetPoints({{0, 0, 5}, {0, 0, 25}});
    follower->SetPath(&other);
    // Checked before any frame has run: SetPath itself places the runner.
    EXPECT_VEC_NEAR(position(), Vector3(0, 0, 5), 1e-4f);
    follower->followSpeed = 1;  // one unit a second: 1/20 of this path
    Step(60);
    EXPECT_NEAR(follower->percent(), 0.05, 1e-4);
    EXPECT_VEC_NEAR(position(), Vector3(0, 0, 6), 1e-3f);
}

TEST_F(Followers, ReportsTheEndOnceUntilMovedBack) {
    follower->followSpeed = 300;
    // Half a second at 300 would be 150 units on a 100-unit path. The percent must stop at exactly
    // 1, and the frames after the arrival must not report it again.
    Step(30);
    EXPECT_EQ(follower->percent(), 1.0);
    EXPECT_EQ(endCount, 1);
    follower->SetPercent(1.0);  // still at the end: not a new arrival
    Step(5);
    EXPECT_EQ(endCount, 1);
    follower->SetPercent(0.5);
    EXPECT_VEC_NEAR(position(), Vector3(50, 0, 0), 1e-3f);
    Step(30);
    EXPECT_EQ(endCount, 2);
    // Binding the path it already has still rewinds to the start, and arms the end event again.
    follower->SetPath(path);
    EXPECT_EQ(follower->percent(), 0.0);
    Step(30);
    EXPECT_EQ(endCount, 3);
}

TEST_F(Followers, MotionOffsetShiftsAlongTheTracksRightAndUp) {
    follower->SetPercent(0.5);
    struct Case {
        Vector2 offset;
        Vector3 expected;
    };
    // Heading +x in a left-handed frame, the track's right is -z.
    const Case cases[] = {{{2, 0}, {50, 0, -2}},
                          {{-1.5f, 0}, {50, 0, 1.5f}},
                          {{0, 1}, {50, 1, 0}},
                          {{1, 3}, {50, 3, -1}}};
    for (const Case& c : cases) {
        follower->motionOffset = c.offset;  // follow speed 0: placed, not advanced
        // The offset is applied to the track point afresh every frame and does not add up: the
        // second case expects z = 1.5 although the first left the runner at -2.
        Step();
        EXPECT_VEC_NEAR(position(), c.expected, 1e-3f);
        EXPECT_EQ(follower->percent(), 0.5);
    }
}

TEST_F(Followers, OffsetFollowsTheTrackFrameThroughATurn) {
    path->SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}});
    // Close to the end, where the track has turned to head along +x. An offset taken from the
    // starting direction would shift the runner along x instead of -z.
    follower->SetPercent(0.999);
    follower->motionOffset = {1, 0};
    Step();
    SplineSample s = path->Evaluate(0.999);
    EXPECT_VEC_NEAR(s.tangent, Vector3::right(), 2e-2f);
    EXPECT_VEC_NEAR(position(), s.position + Vector3(0, 0, -1), 2e-2f);
}

TEST_F(Followers, StandsStillAtTimeScaleZeroAndWhileDisabled) {
    follower->followSpeed = 10;
    Step(6);
    double before = follower->percent();
    engine.time().timeScale = 0;
    Step(30);
    EXPECT_EQ(follower->percent(), before);
    engine.time().timeScale = 1;

    follower->SetEnabled(false);
    Vector3 at = position();
    // Changed while disabled, so neither the advance nor the offset may show until the follower is
    // enabled again.
    follower->motionOffset = {3, 0};
    Step(30);
    EXPECT_EQ(follower->percent(), before);
    EXPECT_VEC_NEAR(position(), at, 1e-5f);

    follower->SetEnabled(true);
    Step();
    // One frame's advance and no more: the 30 frames spent disabled are not made up for.
    EXPECT_NEAR(follower->percent(), before + 10 * kFrame / 100.0, 1e-5);
    EXPECT_NEAR(position().z, -3.0f, 1e-4f);
}

TEST_F(Followers, StopsWhenItsPathIsDestroyed) {
    follower->followSpeed = 10;
    Step();
    engine.Destroy(path->object());
    // Lets the destruction take effect. From then on the follower must report no path instead of
    // holding on to the destroyed one, and stay where it was.
    Step();
    EXPECT_EQ(follower->path(), nullptr);
    Vector3 at = position();
    Step(10);
    EXPECT_VEC_NEAR(position(), at, 1e-6f);
}
