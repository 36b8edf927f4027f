// AutoOrbitCamera: the rig's angle moves at `speed` degrees per second of scaled time and wraps
// by 360 keeping its sign.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/render/OrbitalCameraRig.h"
#include "game/utils/AutoOrbitCamera.h"

namespace {

using testing_support::EngineTest;

using AutoOrbitCameraTest = EngineTest;

TEST_F(AutoOrbitCameraTest, AngleWrapsKeepingTheSignOfTheTurn) {
    struct Case {
        float speed;
        float start;
        int frames;  // of 0.1 s
        float expected;
    };
    // The turn is speed * frames * 0.1 s added to the start: 350 + 60 * 0.5 = 380 becomes 20, -350
    // - 30 = -380 becomes -20, and 900 * 0.4 = 360 becomes 0.
    const Case cases[] = {
        {60, 0, 10, 60},     {60, 350, 5, 20},  // 380 wraps to 20
        {-60, 0, 10, -60},                      // turning backwards reads negative
        {-60, -350, 5, -20},                    // -380 stays above -360
        {900, 0, 4, 0},                         // exactly a full turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " from " << c.start);
        engine::SceneObject& camera = Create("Camera");
        auto& rig = camera.AddComponent<engine::OrbitalCameraRig>();
        // Set before the first step, so the camera turns on from this angle.
        rig.SetHorizontalAxis(c.start);
        camera.AddComponent<game::AutoOrbitCamera>().speed = c.speed;
        Step(c.frames, 0.1f);
        // The angle is a sum of float steps, hence the tolerance; the two checks after it keep the
        // result strictly inside one turn either way.
        EXPECT_NEAR(rig.horizontalAxis(), c.expected, 1e-3f);
        EXPECT_GT(rig.horizontalAxis(), -360.0f);
        EXPECT_LT(rig.horizontalAxis(), 360.0f);
        engine.DestroyImmediate(camera);
    }
}

TEST_F(AutoOrbitCameraTest, HoldsStillWhileTimeIsStopped) {
    engine::SceneObject& camera = Create("Camera");
    auto& rig = camera.AddComponent<engine::OrbitalCameraRig>();
    camera.AddComponent<game::AutoOrbitCamera>().speed = 45;
    // At scale 0 a frame has no scaled time, so ten frames add nothing and the angle is exactly 0.
    engine::Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(rig.horizontalAxis(), 0);
    engine::Time::SetTimeScale(0.5f);
    // 0.2 s at half speed is 0.1 s of scaled time, and 45 * 0.1 = 4.5 degrees.
    Step(1, 0.2f);
    EXPECT_NEAR(rig.horizontalAxis(), 4.5f, 1e-4f);
}

}  // namespace
