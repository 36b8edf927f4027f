// Lines and trails: recorded points, their age, and local points mapped to the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/LineDrawing.h"

using namespace engine;
using testing_support::EngineTest;

class Lines : public EngineTest {};

TEST_F(Lines, TrailRecordsItsPathWhileEmittingAndForgetsOldPoints) {
    auto& o = Create("finger");
    auto& line = o.AddComponent<LineDrawing>();
    line.trail = true;
    line.time = 0.51f;  // clear of whole frames, so float sums do not decide
    line.minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    ASSERT_EQ(line.pointCount(), 10u);
    EXPECT_VEC_NEAR(line.points().front(), Vector3(0, 0, 0), 1e-6f);
    EXPECT_VEC_NEAR(line.WorldPoints().back(), Vector3(9, 0, 0), 1e-6f);
    o.transform().SetPosition({9.05f, 0, 0});  // closer than the minimum spacing
    Step();
    EXPECT_EQ(line.pointCount(), 10u);

    line.emitting = false;
    o.transform().SetPosition({20, 0, 0});
    // Point i was added in frame i + 1; after frame 35 the four added in frames 1 to 4 are
    // 31/60 s old or more, past their time.
    Step(24);
    EXPECT_EQ(line.pointCount(), 6u);
    EXPECT_VEC_NEAR(line.points().front(), Vector3(4, 0, 0), 1e-6f);
    Step(30);
    EXPECT_EQ(line.pointCount(), 0u);
}

TEST_F(Lines, PlainLineKeepsItsPointsAndMapsLocalOnesToWorld) {
    auto& o = Create("line");
    o.transform().SetPosition({0, 0, 5});
    o.transform().SetLocalScale({2, 2, 2});
    auto& line = o.AddComponent<LineDrawing>();
    line.useWorldSpace = false;
    line.SetPoints({{0, 0, 0}, {1, 0, 0}});
    line.AddPoint({1, 1, 0});
    Step(120);
    const std::vector<Vector3> expected = {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}};
    ASSERT_EQ(line.WorldPoints().size(), 3u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_VEC_NEAR(line.WorldPoints()[i], expected[i], 1e-5f);
    line.Clear();
    EXPECT_EQ(line.pointCount(), 0u);
}

TEST_F(Lines, KeepLastDropsTheOldestPointsOnly) {
    auto& line = Create("line").AddComponent<LineDrawing>();
    line.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    line.KeepLast(5);
    EXPECT_EQ(line.pointCount(), 4u);
    line.KeepLast(2);
    ASSERT_EQ(line.pointCount(), 2u);
    EXPECT_EQ(line.points()[0], Vector3(2, 0, 0));
    EXPECT_EQ(line.points()[1], Vector3(3, 0, 0));
    EXPECT_EQ(line.ages().size(), 2u);
    line.KeepLast(0);
    EXPECT_EQ(line.pointCount(), 0u);
}
