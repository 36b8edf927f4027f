// The orbital camera rig: its place on the orbit and the wrapping of its axis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/OrbitalCameraRig.h"

using namespace engine;
using testing_support::EngineTest;

class OrbitRigs : public EngineTest {};

// The rig stands at the target minus its heading times the radius, raised by the height. At axis
// 90 the heading is +x, so a target at (1, 0, 2) gives (1 - 10, 3, 2) = (-9, 3, 2); 450 is one
// full turn more and lands on the same place.
TEST_F(OrbitRigs, StandsOnTheOrbitAndLooksAtTheTarget) {
    auto& target = Create("dog");
    target.transform().SetPosition({1, 0, 2});
    auto& rig = Create("rig").AddComponent<OrbitalCameraRig>();
    rig.target = &target;
    rig.radius = 10;
    rig.height = 3;
    struct Case {
        float axis;
        Vector3 expected;
    };
    const Case cases[] = {
        {0, {1, 3, -8}}, {90, {-9, 3, 2}}, {180, {1, 3, 12}}, {-90, {11, 3, 2}}, {450, {-9, 3, 2}}};
    for (const Case& c : cases) {
        rig.SetHorizontalAxis(c.axis);
        Step();
        Transform& t = rig.transform();
        EXPECT_VEC_NEAR(t.position(), c.expected, 1e-4f);
        EXPECT_VEC_NEAR(t.forward(), (target.transform().position() - t.position()).normalized(),
                        1e-4f);
    }
    // The axis is still 450 from the last case, so x stays at -9 and only z follows the target.
    target.transform().SetPosition({1, 0, 12});
    Step();
    EXPECT_VEC_NEAR(rig.transform().position(), Vector3(-9, 3, 12), 1e-4f);
}

// Whole turns come off toward zero: 370 - 360 = 10 and -725 + 720 = -5, while -30 keeps its sign
// rather than becoming 330.
TEST_F(OrbitRigs, AxisWrapsKeepingItsSign) {
    auto& rig = Create("rig").AddComponent<OrbitalCameraRig>();
    rig.SetHorizontalAxis(370);
    EXPECT_FLOAT_EQ(rig.horizontalAxis(), 10);
    rig.SetHorizontalAxis(-30);
    EXPECT_FLOAT_EQ(rig.horizontalAxis(), -30);
    rig.SetHorizontalAxis(-725);
    EXPECT_FLOAT_EQ(rig.horizontalAxis(), -5);
    rig.transform().SetPosition({4, 4, 4});
    Step();  // no target: stays put
    EXPECT_VEC_NEAR(rig.transform().position(), Vector3(4, 4, 4), 1e-6f);
}
