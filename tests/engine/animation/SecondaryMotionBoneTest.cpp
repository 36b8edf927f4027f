// Secondary motion bones: lagging behind the parent and resting when disabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/animation/SecondaryMotionBone.h"

using namespace engine;
using testing_support::EngineTest;

// body must be declared before ear: members are built in declaration order, and ear's initialiser
// already uses body's transform as its parent.
class Bones : public EngineTest {
protected:
    SceneObject& body = Create("body");
    SceneObject& ear = Create("ear", &body.transform());
    void SetUp() override { ear.transform().SetLocalPosition({0, 1, 0}); }
};

TEST_F(Bones, LagsBehindItsParentThenSettlesAtRest) {
    auto& bone = ear.AddComponent<SecondaryMotionBone>();
    Step();
    body.transform().SetPosition({0.3f, 0, 0});
    Step();
    // At rest the ear's world x equals the body's, 0.3, so whatever is missing from 0.3 is the
    // lag.
    float lag = 0.3f - ear.transform().position().x;
    EXPECT_GT(lag, 0.05f);  // still behind
    // The rest position has length 1, so anything above that is stretch, which maxOffset must
    // bound.
    EXPECT_LE(ear.transform().localPosition().magnitude() - 1.0f, bone.maxOffset);
    Step(180);
    EXPECT_VEC_NEAR(ear.transform().localPosition(), Vector3(0, 1, 0), 1e-3f);

    body.transform().SetRotation(Quaternion::Euler(0, 0, 40));
    Step();
    EXPECT_GT(Quaternion::Angle(ear.transform().rotation(), body.transform().rotation()), 1.0f);
    Step(180);
    EXPECT_LT(Quaternion::Angle(ear.transform().rotation(), body.transform().rotation()), 0.1f);
}

TEST_F(Bones, DisabledBoneSitsAtItsRestPose) {
    auto& bone = ear.AddComponent<SecondaryMotionBone>();
    Step();
    body.transform().SetPosition({5, 0, 0});
    Step();
    bone.SetEnabled(false);
    // No step runs between disabling and this check, so SetEnabled itself has to put the ear back
    // at its rest position.
    EXPECT_VEC_NEAR(ear.transform().localPosition(), Vector3(0, 1, 0), 1e-6f);
    body.transform().SetPosition({-5, 0, 0});
    Step(3);
    EXPECT_VEC_NEAR(ear.transform().position(), Vector3(-5, 1, 0), 1e-5f);
    engine.time().timeScale = 0;
    // Enabling under a time scale of 0 must not start the lag either.
    bone.SetEnabled(true);
    body.transform().SetPosition({0, 0, 0});
    Step(3);  // paused: not simulated, carried along with the parent untouched
    EXPECT_VEC_NEAR(ear.transform().position(), Vector3(0, 1, 0), 1e-5f);
}
