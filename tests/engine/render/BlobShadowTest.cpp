// A blob shadow's place and shape: on the ground straight below its object, flat whatever the
// object's tilt, turned with its heading and sized by its radius, stretch and scale.
#include "engine/render/BlobShadow.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

using engine::BlobShadow;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using testing_support::EngineTest;

class BlobShadowTest : public EngineTest {
protected:
    // Each call makes a fresh object, so a loop can build one shadow per case. Radius, stretch and
    // ground offset keep the component's defaults until the test sets them.
    BlobShadow& Shadow(Vector3 at, Vector3 euler = Vector3::zero(),
                       Vector3 scale = Vector3::one()) {
        auto& o = Create("Runner");
        o.transform().SetPosition(at);
        o.transform().SetRotation(Quaternion::Euler(euler));
        o.transform().SetLocalScale(scale);
        return o.AddComponent<BlobShadow>();
    }
};

// The tilt must not swing the offset sideways: from (2, 5, 3) an offset of 1.5 gives (2, 3.5, 3),
// with x and z untouched. After the move the point is read without stepping a frame, so it has to
// follow the transform at once.
TEST_F(BlobShadowTest, LiesTheGroundOffsetStraightBelowItsObjectAndFollowsIt) {
    BlobShadow& s = Shadow({2, 5, 3}, {20, 70, 10});
    s.groundOffset = 1.5f;
    EXPECT_VEC_NEAR(s.groundPoint(), Vector3(2, 3.5f, 3), 1e-5f);
    s.transform().SetPosition({-4, 0, 40});
    s.groundOffset = 0;
    EXPECT_VEC_NEAR(s.groundPoint(), Vector3(-4, 0, 40), 1e-5f);
}

TEST_F(BlobShadowTest, AxesAreFlatTurnedWithTheHeadingAndSizedByRadiusStretchAndScale) {
    struct Case {
        const char* what;
        Vector3 euler, scale;
        Vector2 stretch;
        Vector3 across, along;  // with a radius of 2
    };
    // Each half-axis is radius times stretch times scale: the gate gets 2 * 1.5 = 3 across and 2 *
    // 0.25 = 0.5 along, the scaled case 2 * 0.5 = 1 and 2 * 2 = 4, with the y scale of 9 ignored.
    // Looking straight down leaves forward no horizontal part, so the axes fall back to world x
    // and z.
    const Case cases[] = {
        {"facing +z", {0, 0, 0}, {1, 1, 1}, {1, 1}, {2, 0, 0}, {0, 0, 2}},
        {"turned right", {0, 90, 0}, {1, 1, 1}, {1, 1}, {0, 0, -2}, {2, 0, 0}},
        {"leaning and rolling keep it flat",
         {30, 90, 15},
         {1, 1, 1},
         {1, 1},
         {0, 0, -2},
         {2, 0, 0}},
        {"stretched like a gate", {0, 0, 0}, {1, 1, 1}, {1.5f, 0.25f}, {3, 0, 0}, {0, 0, 0.5f}},
        {"scaled in x and z, not y", {0, 0, 0}, {0.5f, 9, 2}, {1, 1}, {1, 0, 0}, {0, 0, 4}},
        {"shrunk to nothing", {0, 0, 0}, {0, 0, 0}, {1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"looking straight down keeps the world's heading",
         {90, 0, 0},
         {1, 1, 1},
         {1, 1},
         {2, 0, 0},
         {0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlobShadow& s = Shadow({0, 1, 0}, c.euler, c.scale);
        s.radius = 2;
        s.stretch = c.stretch;
        Vector3 across, along;
        s.Axes(across, along);
        EXPECT_VEC_NEAR(across, c.across, 1e-4f);
        EXPECT_VEC_NEAR(along, c.along, 1e-4f);
    }
}

// The object is at y 2 with an offset of 2, so the box lies at y 0 with no height and Contains has
// to accept points on its faces. The 45 degree turn takes the rim points off the world axes:
// across is about (1.41, 0, -1.41).
TEST_F(BlobShadowTest, BoundsHoldTheDiscOnTheGround) {
    BlobShadow& s = Shadow({10, 2, -5}, {0, 45, 0});
    s.radius = 1;
    s.stretch = {2, 1};
    s.groundOffset = 2;
    Vector3 across, along;
    s.Axes(across, along);
    const engine::Bounds b = s.bounds();
    EXPECT_FLOAT_EQ(b.min.y, 0);
    EXPECT_FLOAT_EQ(b.max.y, 0);
    for (Vector3 rim : {across, -across, along, -along}) {
        const Vector3 p = s.groundPoint() + rim;
        EXPECT_TRUE(b.Contains(p)) << p.x << ", " << p.z;
    }
}

}  // namespace
