// A character's animation driven by its speed: the smoothing of the speed parameters, the
// sources of the velocity, the switches and the hand-over to another animator; the velocity
// measured from a transform's moves; the ground probe; and the shipped runner, whose animator
// starts running when the race does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "game/DataBankFixture.h"
#include "game/GameSceneFixture.h"
#include "game/levels/StateTransitionManager.h"
#include "game/run/CharacterAnimations.h"
#include "game/run/GroundChecker.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"
#include "game/run/TransformVelocity.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::CharacterAnimations;
using game::VelocityMode;

// One step at 60 fps. The tests pass it to Step explicitly because the smoothing arithmetic below
// depends on the exact frame time.
constexpr float kFrame = 1.0f / 60.0f;
// The part of the remaining gap, about 0.559, that one 60 fps frame is expected to close. With a
// gap of 0.4 the parameter moves 0.4 x 0.559 = 0.224. It holds for kFrame only, so changing the
// frame length means working this out again.
constexpr float kShare = 19.0f / 34.0f;

// The parameter tests run against a bare controller: one looping state and no transitions, so
// nothing in it reacts to the values under test and they can be read back just as the component
// wrote them.
class CharacterAnimationsTest : public testing_support::DataBankTest {
protected:
    engine::AnimatorController* controller = nullptr;

    void SetUp() override {
        DataBankTest::SetUp();
        controller = &Controller("Character");
    }

    engine::AnimatorController& Controller(const std::string& name) {
        using T = engine::AnimatorParameterType;
        // The name is a parameter so that a test of two animators can give each its own controller
        // asset with the same parameter list. The hand-over test relies on this to show that
        // values travel between animators and not through a shared asset.
        return MakeAsset<engine::AnimatorController>(name, [](engine::AnimatorController& c) {
            c.parameters = {
                {.name = "ForwardSpeed", .type = T::Float}, {.name = "SideSpeed", .type = T::Float},
                {.name = "Attack", .type = T::Trigger},     {.name = "Win", .type = T::Bool},
                {.name = "IsDead", .type = T::Bool},        {.name = "IsDancing", .type = T::Bool},
                {.name = "Grounded", .type = T::Bool},      {.name = "Emotion", .type = T::Int}};
            c.states = {{.name = "Idle", .loop = true}};
        });
    }
    engine::Animator& AnimatorOn(engine::SceneObject& o, engine::AnimatorController& c) {
        auto& a = o.AddComponent<engine::Animator>();
        a.controller = &c;
        return a;
    }
    // A character in Custom mode, driven by the velocity the test gives it.
    CharacterAnimations& Character(engine::SceneObject*& out) {
        // The object is handed back through `out` as well, since tests need it to add a body, turn
        // it or destroy it, while the return value is the component.
        engine::SceneObject& o = Create("Character");
        out = &o;
        auto& anim = o.AddComponent<CharacterAnimations>();
        anim.velocityMode = VelocityMode::Custom;
        anim.animator = &AnimatorOn(o, *controller);
        return anim;
    }
    static float Forward(const CharacterAnimations& c) {
        return c.animator->GetFloat("ForwardSpeed");
    }
    static float Side(const CharacterAnimations& c) { return c.animator->GetFloat("SideSpeed"); }
};

// The target is speed divided by its maximum, held to 0..1 forward and -1..1 sideways. The gap to
// it is first limited to damping x frame time and then multiplied by kShare, which is why the rows
// expect either `limited` or a plain share of the gap.
TEST_F(CharacterAnimationsTest, OneFrameOfSmoothingMovesTowardTheClampedTargets) {
    struct Case {
        const char* name;
        Vector3 velocity;
        float maxForward, maxSide, damping;
        float startForward, startSide;
        float forward, side;  // after one frame at 60 fps
    };
    // Damping 2 allows a gap of 2 / 60 = 0.033 in one frame, and 0.559 of that is taken. It
    // applies to the rows with damping 2 because their gaps, 0.2 to 1, are all larger than 0.033.
    const float limited = kShare * 2 * kFrame;  // about 0.019
    // A maximum of 0 must give a target of 0 and not a division by zero: the side value 0.2 then
    // falls by `limited`. In the last row the targets are 5 / 10 = 0.5 and 2.5 / 5 = 0.5, and
    // damping 1000 allows a gap of 16.7, so the limit has no effect and forward goes from 0.1 to
    // about 0.324.
    const Case cases[] = {
        {"faster than the maximum forward", {0, 0, 20}, 10, 5, 2, 0, 0, limited, 0},
        {"backward reads 0", {0, 0, -8}, 10, 5, 2, 0.5f, 0, 0.5f - limited, 0},
        {"left past the maximum side", {-10, 0, 0}, 10, 5, 2, 0, 0, 0, -limited},
        {"no forward maximum", {0, 0, 20}, 0, 5, 2, 0, 0, 0, 0},
        {"no side maximum", {7, 0, 0}, 10, 0, 2, 0, 0.2f, 0, 0.2f - limited},
        // A large damping leaves only the share of the gap.
        {"a share of the gap",
         {2.5f, 0, 5},
         10,
         5,
         1000,
         0.1f,
         0,
         0.1f + kShare * 0.4f,
         kShare * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* o = nullptr;
        CharacterAnimations& anim = Character(o);
        anim.customLocalVelocity = c.velocity;
        anim.maxForwardSpeed = c.maxForward;
        anim.maxSideSpeed = c.maxSide;
        anim.forwardSpeedDamping = anim.sideSpeedDamping = c.damping;
        // The starting values are written straight into the animator, so the smoothing has to take
        // its current value from there for the rows that do not start at 0.
        anim.animator->SetFloat("ForwardSpeed", c.startForward);
        anim.animator->SetFloat("SideSpeed", c.startSide);
        Step(1, kFrame);
        EXPECT_NEAR(Forward(anim), c.forward, 1e-5f);
        EXPECT_NEAR(Side(anim), c.side, 1e-5f);
        engine.DestroyImmediate(*o);
    }
}

// Maximum speeds and damping stay at their defaults here, so this also pins those: the velocity
// must reach both clamps, and the climb may not be faster than damping 2 allows.
TEST_F(CharacterAnimationsTest, ParametersClimbAtTheLimitedRateAndSettleOnTheTarget) {
    engine::SceneObject* o = nullptr;
    CharacterAnimations& anim = Character(o);
    anim.customLocalVelocity = {-10, 0, 20};
    float previous = 0;
    // At 0.0186 a frame the value needs about 52 frames to come within 0.033 of 1. After that each
    // frame leaves 0.44 of the gap, so a few more bring it under 0.001. 600 frames leave ample
    // room.
    for (int i = 0; i < 600; ++i) {
        Step(1, kFrame);
        const float f = Forward(anim);
        // The small slack absorbs float rounding. ASSERT ends the test at the first bad frame,
        // which keeps one fault from being reported hundreds of times.
        ASSERT_LE(f - previous, kShare * 2 * kFrame + 1e-6f) << "frame " << i;
        ASSERT_GE(f, previous) << "frame " << i;
        previous = f;
    }
    EXPECT_NEAR(Forward(anim), 1, 1e-3f);
    EXPECT_NEAR(Side(anim), -1, 1e-3f);
}

TEST_F(CharacterAnimationsTest, AFrameWithoutTimeLeavesEveryValueAsItWas) {
    // A paused game (time scale 0) and a frame stepped with no time at all.
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "time scale 0" : "dt 0");
        engine::SceneObject& o = Create("Runner");
        auto& velocity = o.AddComponent<game::TransformVelocity>();
        auto& anim = o.AddComponent<CharacterAnimations>();
        // The velocity mode is left at its default, so the parameters can only rise here if that
        // default reads the measured transform velocity.
        anim.transformVelocity = &velocity;
        anim.animator = &AnimatorOn(o, *controller);
        for (int i = 0; i < 30; ++i) {
            // 0.05 and 0.2 units in a sixtieth of a second are 3 and 12 units per second, the
            // velocity expected again once time goes on.
            o.transform().Translate({0.05f, 0, 0.2f});
            Step(1, kFrame);
        }
        const float forward = Forward(anim);
        const float side = Side(anim);
        const Vector3 v = velocity.velocity;
        // The value must have left 0, or keeping it would prove nothing. It must also still be
        // climbing for the last check to see it rise: 30 frames bring at most 30 x 0.0186 = 0.56.
        ASSERT_GT(forward, 0.3f);

        if (paused) engine::Time::SetTimeScale(0);
        // The object stands still during these frames, so a velocity computed as distance over
        // time would be 0 / 0, which is NaN, and smoothing would carry that into the animator. The
        // last measured velocity has to be kept instead of dropping to zero.
        for (int i = 0; i < 5; ++i) Step(1, paused ? kFrame : 0.0f);
        EXPECT_FALSE(std::isnan(Forward(anim)) || std::isnan(Side(anim)));
        EXPECT_FLOAT_EQ(Forward(anim), forward);
        EXPECT_FLOAT_EQ(Side(anim), side);
        EXPECT_VEC_NEAR(velocity.velocity, v, 1e-5f);

        // The time scale is static state shared by the whole engine, so it must be back at 1
        // before the next measurement and before the second case.
        engine::Time::SetTimeScale(1);
        o.transform().Translate({0.05f, 0, 0.2f});
        Step(1, kFrame);
        EXPECT_VEC_NEAR(velocity.velocity, Vector3(3, 0, 12), 1e-3f) << "measuring goes on";
        EXPECT_GT(Forward(anim), forward);
        engine.DestroyImmediate(o);
    }
}

TEST_F(CharacterAnimationsTest, TransformVelocityStartsAtZeroThenMeasuresAlongTheObjectsAxes) {
    engine::SceneObject& parent = Create("Parent");
    // The scale is there to catch a conversion that goes through the full inverse transform: it
    // would divide by 2 and read (1.5, 0, 3) where (3, 0, 6) is right.
    parent.transform().SetLocalScale({2, 2, 2});
    engine::SceneObject& o = Create("Runner", &parent.transform());
    o.transform().SetPosition({5, 0, 5});
    o.transform().SetRotation(Quaternion::Euler(0, -90, 0));  // forward is world -x
    auto& velocity = o.AddComponent<game::TransformVelocity>();
    // The object was moved to (5, 0, 5) before the component was added. The first frame has no
    // earlier position to compare with and must read zero, not a jump from the origin.
    Step(1, kFrame);
    EXPECT_VEC_NEAR(velocity.velocity, Vector3::zero(), 1e-6f);
    EXPECT_VEC_NEAR(velocity.localVelocity, Vector3::zero(), 1e-6f);

    for (int i = 0; i < 3; ++i) {
        // The move is along the world axes: -0.1 x 60 = -6 on x and 0.05 x 60 = 3 on z. Along the
        // object's own axes that is 6 forward and 3 to the right.
        o.transform().Translate({-0.1f, 0, 0.05f});
        Step(1, kFrame);
        EXPECT_VEC_NEAR(velocity.velocity, Vector3(-6, 0, 3), 1e-3f);
        // world +z is this object's right; the parent's scale changes nothing
        EXPECT_VEC_NEAR(velocity.localVelocity, Vector3(3, 0, 6), 1e-3f);
    }
}

TEST_F(CharacterAnimationsTest, PhysicsBodyModeReadsTheBodysOwnAxes) {
    engine::SceneObject* o = nullptr;
    CharacterAnimations& anim = Character(o);
    auto& body = o->AddComponent<engine::PhysicsBody>();
    body.isKinematic = true;
    // After this turn forward is world +x and right is world -z, so the 5 along world z reads as
    // -5 on the local x axis.
    o->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    body.velocity = {10, 0, 5};  // forward 10, left 5 in the body's axes
    anim.velocityMode = VelocityMode::PhysicsBody;
    anim.body = &body;
    // LocalVelocity is asked directly, with no frame stepped, so neither physics nor smoothing can
    // alter the numbers.
    EXPECT_VEC_NEAR(anim.LocalVelocity(), Vector3(-5, 0, 10), 1e-4f);
    anim.velocityMode = static_cast<VelocityMode>(7);
    EXPECT_VEC_NEAR(anim.LocalVelocity(), Vector3::zero(), 1e-6f) << "an unnamed mode";
}

TEST_F(CharacterAnimationsTest, SwitchesSetTheirParametersAndDoNothingWithoutAnAnimator) {
    engine::SceneObject* o = nullptr;
    CharacterAnimations& anim = Character(o);
    engine::Animator& a = *anim.animator;
    anim.SetWin(true);
    anim.SetDead(true);
    anim.SetDancing(true);
    anim.SetGrounded(true);
    anim.Attack();
    EXPECT_TRUE(a.GetBool("Win"));
    EXPECT_TRUE(a.GetBool("IsDead"));
    EXPECT_TRUE(a.GetBool("IsDancing"));
    EXPECT_TRUE(a.GetBool("Grounded"));
    // A trigger is read like a bool here. It is still set because no frame has run and the
    // controller has no transition to use it up.
    EXPECT_TRUE(a.GetBool("Attack"));
    anim.SetDead(false);
    EXPECT_FALSE(a.GetBool("IsDead"));

    anim.animator = nullptr;
    // The capture starts after the animator is cleared and covers the per-frame update too: a
    // missing animator must be passed over silently by the switches and by the smoothing.
    engine::LogCapture log;
    anim.SetWin(false);
    anim.Attack();
    Step(3);
    EXPECT_TRUE(log.entries().empty());
    // `a` still exists on the object, only the reference to it was cleared. Win staying true shows
    // that SetWin(false) did not reach it some other way.
    EXPECT_TRUE(a.GetBool("Win"));
}

TEST_F(CharacterAnimationsTest, SetAnimatorCarriesTheStateOverToTheNewAnimator) {
    engine::SceneObject* o = nullptr;
    CharacterAnimations& anim = Character(o);
    engine::Animator& first = *anim.animator;
    anim.customLocalVelocity = {-3, 0, 8};
    Step(20, kFrame);
    anim.SetWin(true);
    anim.SetGrounded(true);
    // Emotion is set on the animator itself, without the component, so SetAnimator can only get
    // the 3 by reading the old animator.
    first.SetInteger("Emotion", 3);

    engine::SceneObject& other = Create("Ragdoll");
    engine::Animator& second = AnimatorOn(other, Controller("Second"));
    anim.SetAnimator(&second);
    EXPECT_EQ(anim.animator.get(), &second);
    EXPECT_TRUE(second.GetBool("Win"));
    EXPECT_FALSE(second.GetBool("IsDead"));
    EXPECT_TRUE(second.GetBool("Grounded"));
    EXPECT_FALSE(second.GetBool("IsDancing"));
    EXPECT_EQ(second.GetInteger("Emotion"), 3);
    EXPECT_FLOAT_EQ(second.GetFloat("ForwardSpeed"), first.GetFloat("ForwardSpeed"));
    EXPECT_FLOAT_EQ(second.GetFloat("SideSpeed"), first.GetFloat("SideSpeed"));
    // Guards the two equality checks above, which would also pass if both animators still stood at
    // 0.
    EXPECT_GT(second.GetFloat("ForwardSpeed"), 0.1f);

    // The new one is driven from here on, the old one no longer.
    const float before = first.GetFloat("ForwardSpeed");
    Step(1, kFrame);
    EXPECT_GT(second.GetFloat("ForwardSpeed"), before);
    EXPECT_FLOAT_EQ(first.GetFloat("ForwardSpeed"), before);

    // Without an animator there is nothing to copy: the new one keeps its own values.
    anim.animator = nullptr;
    engine::SceneObject& third = Create("Third");
    engine::Animator& fresh = AnimatorOn(third, Controller("Third"));
    anim.SetAnimator(&fresh);
    EXPECT_EQ(anim.animator.get(), &fresh);
    // SetWin(true) was called on this component earlier, yet the new animator does not get it: the
    // switches live in the animator and are not remembered by the component.
    EXPECT_FALSE(fresh.GetBool("Win"));
}

// No frame is stepped in this test, so changes to position, tag, layer and mask have to count in
// the very next query.
TEST_F(CharacterAnimationsTest, TheGroundProbeLooksThroughTriggersAtTheTagOfWhatItHits) {
    auto box = [&](const std::string& name, float top, bool trigger,
                   const std::string& tag) -> engine::SceneObject& {
        engine::SceneObject& o = Create(name);
        o.tag = tag;
        // The box is 0.1 thick, so putting its centre 0.05 lower makes `top` the height of its
        // upper face.
        o.transform().SetPosition({0, top - 0.05f, 0});
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = {4, 0.1f, 4};
        c.isTrigger = trigger;
        return o;
    };
    engine::SceneObject& foot = Create("Foot");
    // From this height the probe covers 0.3 down to -0.2, which takes in the floor's upper face at
    // 0.
    foot.transform().SetPosition({0, 0.2f, 0});
    auto& checker = Create("Character").AddComponent<game::GroundChecker>();
    checker.groundCheckPoint = &foot;
    checker.groundTag = "Ground";
    EXPECT_FALSE(checker.IsGrounded()) << "nothing below";

    engine::SceneObject& floor = box("Floor", 0, false, "Untagged");
    EXPECT_FALSE(checker.IsGrounded()) << "an untagged floor";
    floor.tag = "Ground";
    EXPECT_TRUE(checker.IsGrounded());

    // A trigger volume between the foot and the floor is looked through, even one tagged ground.
    box("Zone", 0.15f, true, "Ground");
    floor.tag = "Untagged";
    // With the tags swapped, only the trigger is tagged as ground, so false shows that it is not
    // counted. True after the floor is tagged again shows that it does not block the probe either.
    EXPECT_FALSE(checker.IsGrounded());
    floor.tag = "Ground";
    EXPECT_TRUE(checker.IsGrounded());

    // Out of reach: the probe runs from 0.1 above the foot for 0.5.
    foot.transform().SetPosition({0, 0.45f, 0});
    // The probe now ends at 0.55 - 0.5 = 0.05, just short of the floor at 0. It still passes
    // through the zone, whose upper face is at 0.15.
    EXPECT_FALSE(checker.IsGrounded());
    // A mask without the floor's layer sees nothing.
    foot.transform().SetPosition({0, 0.2f, 0});
    floor.layer = 4;
    // The floor keeps its ground tag and is within reach again, so the cleared layer bit alone
    // accounts for the result.
    checker.groundCheckMask = ~engine::Physics::LayerBit(4);
    EXPECT_FALSE(checker.IsGrounded());
}

// The game scene as shipped.
class ShippedRunnerTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        BootGameScene();
    }
};

TEST_F(ShippedRunnerTest, TheRunnersAnimatorRunsWithTheRaceAndDancesWhenTheLevelIsWon) {
    Step(1);
    engine::SceneObject* art = engine.Find("Player/Art");
    ASSERT_NE(art, nullptr);
    auto* anim = art->GetComponent<CharacterAnimations>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->animator);
    engine::Animator& animator = *anim->animator;
    Step(30);
    EXPECT_TRUE(animator.IsInState("Idle")) << animator.GetCurrentStateInfo().name;

    game::StateTransitionManager::Instance().SetState(game::States::InGame);
    Step(60);
    EXPECT_GT(animator.GetFloat("ForwardSpeed"), 0.5f);
    EXPECT_TRUE(animator.IsInState("Run")) << animator.GetCurrentStateInfo().name;

    // The won level reloads the scene after a while; the dance comes before that.
    game::StateTransitionManager::Instance().SetState(game::States::Win);
    // A Ref tests false once its object is destroyed, while the plain `animator` reference would
    // dangle after a reload. The ASSERT on it must therefore come before the animator is read
    // again.
    const engine::Ref<engine::Animator> kept(&animator);
    Step(50);
    ASSERT_TRUE(kept) << "the scene was reloaded before the check";
    // The test only changes the game state. Both flags have to be set by the scene's own reaction
    // to Win.
    EXPECT_TRUE(animator.GetBool("Win"));
    EXPECT_TRUE(animator.GetBool("IsDancing"));
    EXPECT_TRUE(animator.IsInState("Dance")) << animator.GetCurrentStateInfo().name;
}

}  // namespace
