// Slow motions and freeze frames, frame by frame at 60 fps: the eases in real time, the
// physics step kept in proportion, clamping, cancelling, and physics surviving a slow motion
// to 0 that an advert ends by setting the time scale back to 1 itself.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "game/presentation/MyTimeManager.h"
#include "game/presentation/PresentationEvents.h"

namespace {

using engine::Time;
using game::MyTimeManager;
using game::PresentationEvents;
using Kind = PresentationEvents::SlowMotion::Kind;

// Asks the time manager for an effect, steps a counted number of frames and compares the engine's
// time scale and physics step with worked values. The eases run in real time, so 60 frames are one
// second whatever the scale. An eased scale s goes with a physics step of 0.02 x s, which is why
// tolerances on the step are this one times 0.02. The fixture also records each announced slow
// motion and freeze frame, so that tests can tell a refused call from one that started.
constexpr float kTol = 1e-4f;

class MyTimeManagerTest : public testing_support::EngineTest {
protected:
    MyTimeManager* manager = nullptr;
    std::vector<PresentationEvents::SlowMotion> slowMotions;
    std::vector<PresentationEvents::FreezeFrame> freezes;
    engine::ActionList<const PresentationEvents::SlowMotion&>::ListenerId slowListener = 0;
    engine::ActionList<const PresentationEvents::FreezeFrame&>::ListenerId freezeListener = 0;

    void SetUp() override {
        Time::SetTimeScale(0.5f);  // the manager's creation puts it back to 1
        // The first call creates the manager, so it has to follow the line that sets the scale to
        // 0.5, or the reset to 1 would not show.
        manager = &MyTimeManager::Instance();
        slowListener = PresentationEvents::slowMotion().AddListener(
            [this](const PresentationEvents::SlowMotion& s) { slowMotions.push_back(s); });
        freezeListener = PresentationEvents::freezeFrame().AddListener(
            [this](const PresentationEvents::FreezeFrame& f) { freezes.push_back(f); });
    }
    // The listeners capture the fixture. They have to come off before it is destroyed, or a later
    // announcement would write into vectors that are gone.
    void TearDown() override {
        PresentationEvents::slowMotion().RemoveListener(slowListener);
        PresentationEvents::freezeFrame().RemoveListener(freezeListener);
        EngineTest::TearDown();
    }
    float Scale() const { return Time::timeScale(); }
    float PhysicsStep() const { return Time::fixedDeltaTime(); }
};

TEST_F(MyTimeManagerTest, CreationSetsNormalSpeedAndLeavesThePhysicsStep) {
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(manager->object().name, "game::MyTimeManager");
    Time::SetFixedDeltaTime(0.01f);
    // Destroyed at once, so that the Instance() call below has to create a new manager. `manager`
    // dangles from here on and must not be used again in this test.
    engine.DestroyImmediate(manager->object());
    Time::SetTimeScale(0.3f);
    (void)MyTimeManager::Instance();
    EXPECT_EQ(Scale(), 1.0f);
    // Creation resets only the scale. The 0.01 set by hand stays, where a reset would have given
    // 0.02.
    EXPECT_EQ(PhysicsStep(), 0.01f);
}

TEST_F(MyTimeManagerTest, SlowMotionInEasesLinearlyInRealTimeAndStays) {
    manager->SlowMotionIn(0.2f, 0.5f);
    EXPECT_TRUE(manager->slowmo);
    ASSERT_EQ(slowMotions.size(), 1u);
    EXPECT_EQ(slowMotions[0].kind, Kind::In);
    EXPECT_EQ(slowMotions[0].target, 0.2f);
    struct Point {
        int frame;  // since the call
        float scale, step;
    };
    int frame = 0;
    // Frame 15 is 0.25 s, half of the ease: 1 - 0.8 x 0.5 = 0.6, with a step of 0.6 x 0.02 =
    // 0.012. Frame 30 is the end, 0.2 and 0.004; frames 31 and 120 show that nothing moves
    // afterwards.
    for (const Point& p : {Point{15, 0.6f, 0.012f}, Point{30, 0.2f, 0.004f},
                           Point{31, 0.2f, 0.004f}, Point{120, 0.2f, 0.004f}}) {
        // The points count frames from the call, so only the difference is stepped: 15, 15, 1 and
        // 89.
        Step(p.frame - frame);
        frame = p.frame;
        SCOPED_TRACE(p.frame);
        EXPECT_NEAR(Scale(), p.scale, kTol);
        EXPECT_NEAR(PhysicsStep(), p.step, kTol * 0.02f);
    }
    EXPECT_TRUE(manager->slowmo) << "until a SlowMotionOut completes";
}

TEST_F(MyTimeManagerTest, SlowMotionOutEasesFromWhereACancelledEffectLeftTime) {
    manager->SlowMotionIn(0.2f, 1.0f);
    // Half of the one-second ease: 1 - 0.8 x 0.5 = 0.6.
    Step(30);
    ASSERT_NEAR(Scale(), 0.6f, kTol);
    manager->SlowMotionOut(0.5f);  // this frame's 1/60 s counts as its first step
    EXPECT_TRUE(manager->slowmo);
    // With the frame of the call that makes 15 frames, 0.25 s of 0.5 s: 0.6 + 0.4 x 0.5 = 0.8.
    Step(14);
    EXPECT_NEAR(Scale(), 0.8f, kTol) << "halfway from 0.6, not from the cancelled 0.2";
    EXPECT_NEAR(PhysicsStep(), 0.016f, kTol * 0.02f);
    EXPECT_TRUE(manager->slowmo);
    Step(16);  // one more for the sum of frame times that falls a hair short of 0.5 s
    EXPECT_NEAR(Scale(), 1.0f, kTol);
    EXPECT_NEAR(PhysicsStep(), 0.02f, kTol * 0.02f);
    EXPECT_FALSE(manager->slowmo);
    ASSERT_EQ(slowMotions.size(), 2u);
    EXPECT_EQ(slowMotions[1].kind, Kind::Out);
    EXPECT_EQ(slowMotions[1].target, 1.0f);
}

TEST_F(MyTimeManagerTest, InOutEasesFromTheCurrentScaleHoldsThenEasesOutAfterPhysicsSteps) {
    manager->SlowMotionInOut(0.2f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(manager->slowmo);
    // Each step interpolates from the scale it finds: 1 -> 1 - 0.8/30 -> that - (that-0.2)*2/30.
    Step(1);
    // One frame is 1/30 of the 0.5 s ease, so the first step gives about 0.9733. The second takes
    // 2/30 of the 0.7733 still to go and gives about 0.9218, where a linear ease would be at
    // 0.9467.
    const float first = 1 - 0.8f / 30;
    EXPECT_NEAR(Scale(), first, kTol);
    Step(1);
    EXPECT_NEAR(Scale(), first - (first - 0.2f) * 2 / 30, kTol);
    Step(13);
    // Step k shrinks the distance to the target by the factor 1 - k/30. After 15 steps less than a
    // hundredth of the 0.8 is left, a scale of about 0.206 against 0.6 for a linear ease.
    EXPECT_LT(Scale(), 0.6f - 0.1f) << "well ahead of a linear ease at a quarter second";
    Step(15);
    EXPECT_NEAR(Scale(), 0.2f, kTol) << "the target, on the step elapsed reaches the duration";
    EXPECT_NEAR(PhysicsStep(), 0.004f, kTol * 0.02f);

    // Two frames short of the 30 that the hold lasts, so it must still be on.
    Step(28);  // holding, 0.5 s of real time
    EXPECT_NEAR(Scale(), 0.2f, kTol);
    EXPECT_TRUE(manager->slowmo);
    int holdEnd = 0;
    // Looks for the frame on which the hold ends. `slowmo` clears here, before the ease out,
    // unlike with SlowMotionOut, where it clears when the ease completes. The limit of 10 makes a
    // hold that never ends fail the test and not hang it.
    while (manager->slowmo && holdEnd < 10) {
        Step(1);
        ++holdEnd;
    }
    EXPECT_LE(holdEnd, 4) << "the hold is over";
    EXPECT_GT(Scale(), 0.2f) << "the first ease-out step comes as the hold ends";

    // The ease out moves only after a physics step, whatever the frames do.
    int steps = 0;
    float last = Scale();
    for (int frame = 0; frame < 200 && Scale() < 1; ++frame) {
        // Comparing the count before and after tells whether this frame ran physics. A frame
        // brings s/60 s of game time against a step of 0.02 x s, so about one frame in six runs
        // none, and on those the scale must not move.
        const auto stepsBefore = engine.time().fixedStepCount;
        Step(1);
        const bool physicsRan = engine.time().fixedStepCount != stepsBefore;
        if (!physicsRan) {
            EXPECT_EQ(Scale(), last) << "frame " << frame;
        }
        if (Scale() != last) ++steps;
        last = Scale();
    }
    EXPECT_EQ(Scale(), 1.0f);
    // Rules out a jump straight to 1, which would pass the check above.
    EXPECT_GT(steps, 10);
    EXPECT_NEAR(PhysicsStep(), 0.02f, kTol * 0.02f) << "as the last ease-out step set it";
}

TEST_F(MyTimeManagerTest, AnEaseOfZeroMakesNoStep) {
    // Neither normal speed nor the target 0.2, so a scale still at 0.5 proves that no ease step
    // ran.
    Time::SetTimeScale(0.5f);
    manager->SlowMotionIn(0.2f, 0);
    Step(10);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_TRUE(manager->slowmo);

    // With no ease to run the scale stays, but the slow motion still ends and clears `slowmo`.
    manager->SlowMotionOut(0);
    Step(10);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_FALSE(manager->slowmo);

    // The arguments are target, hold, ease in, ease out. Only the ease in is 0, so after 10 frames
    // the 15-frame hold is still running at 0.5. The ease out that follows does bring the scale to
    // 1.
    manager->SlowMotionInOut(0.2f, 0.25f, 0, 0.25f);
    Step(10);
    EXPECT_EQ(Scale(), 0.5f) << "holds at the scale it found";
    EXPECT_TRUE(manager->slowmo);
    Step(120);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(manager->slowmo);
}

TEST_F(MyTimeManagerTest, SlowMotionTargetsAreClampedFreezeFrameTargetsAreNot) {
    struct Case {
        float from, target, scale, step;
    };
    // A clamped scale of 0 keeps the step the last eased step set (0.5 x 0.02 x 4/5, one frame
    // before the end of a 5-frame ease from 0.5 to -0.5).
    for (const Case& c : {Case{0.5f, 3, 1, 0.02f}, Case{0.5f, -0.5f, 0, 0.002f}}) {
        SCOPED_TRACE(c.target);
        Time::SetTimeScale(c.from);
        Time::SetFixedDeltaTime(0.01f);
        manager->SlowMotionIn(c.target, 5 * kFrame);
        for (int i = 0; i < 6; ++i) {
            Step(1);
            EXPECT_GE(Scale(), 0.0f);
            EXPECT_LE(Scale(), 1.0f);
        }
        EXPECT_NEAR(Scale(), c.scale, kTol);
        // The 0.002 is 0.1 x 0.02, from the last scale above 0. A step that followed the scale
        // down to 0 would leave physics nothing to advance by.
        EXPECT_NEAR(PhysicsStep(), c.step, kTol * 0.02f);
        EXPECT_GT(PhysicsStep(), 0.0f);
        // Clears `slowmo` without moving the scale. The freeze frame after the loop would be
        // ignored if it were still set.
        manager->SlowMotionOut(0);
    }
    Time::SetFixedDeltaTime(0.01f);
    manager->FreezeFrame(2, 0.5f);
    Step(5);
    EXPECT_EQ(Scale(), 2.0f);
    EXPECT_EQ(PhysicsStep(), 0.01f) << "a freeze frame leaves the step until it ends";
}

TEST_F(MyTimeManagerTest, FreezeFrameStopsScaledTimeForRealSecondsThenRestoresNormalSpeed) {
    Time::SetFixedDeltaTime(0.01f);
    Step(1);
    manager->FreezeFrame(0, 0.5f);
    ASSERT_EQ(freezes.size(), 1u);
    EXPECT_EQ(freezes[0].target, 0.0f);
    EXPECT_EQ(freezes[0].duration, 0.5f);
    const double gameTime = engine.time().time;
    const auto physicsSteps = engine.time().fixedStepCount;
    // 0.5 s is 30 frames, so frame 29 is still frozen and the next one ends it. Game time and the
    // physics step count must not have moved at all.
    Step(29);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(engine.time().time, gameTime);
    EXPECT_EQ(engine.time().fixedStepCount, physicsSteps);
    Step(1);
    EXPECT_EQ(Scale(), 1.0f);
    // The end sets the normal step of 0.02; it does not bring back the 0.01 in use before the
    // freeze.
    EXPECT_EQ(PhysicsStep(), 0.02f);
    Step(1);
    EXPECT_GT(engine.time().time, gameTime);
}

TEST_F(MyTimeManagerTest, FreezeFrameIsIgnoredWhileSlowmoAndCancelsAnEaseOut) {
    manager->SlowMotionIn(0.4f, 0.25f);
    Step(5);
    const float easing = Scale();
    // Refused as a whole: nothing is announced and the scale is not touched, so the running ease
    // can finish.
    manager->FreezeFrame(0, 1);
    EXPECT_TRUE(freezes.empty());
    EXPECT_EQ(Scale(), easing);
    Step(20);
    EXPECT_NEAR(Scale(), 0.4f, kTol) << "the slow motion went on";

    // Starts although SlowMotionIn left `slowmo` set. The scale is already at the target of 0.4,
    // so the ease in changes nothing.
    manager->SlowMotionInOut(0.4f, 0.1f, 0.1f, 1.0f);
    Step(6 + 6 + 10);  // the ease in, the hold, some of the ease out
    // The ease out is under way with `slowmo` already clear, which is why a freeze frame is
    // accepted here.
    ASSERT_FALSE(manager->slowmo);
    ASSERT_LT(Scale(), 1.0f);
    manager->FreezeFrame(0.1f, 0.2f);
    EXPECT_EQ(Scale(), 0.1f);
    Step(12);
    EXPECT_EQ(Scale(), 1.0f);
    // Long enough for the one-second ease out to show itself if it were still running beside the
    // freeze frame.
    Step(60);
    EXPECT_EQ(Scale(), 1.0f) << "the ease out was cancelled";
}

TEST_F(MyTimeManagerTest, DisablingStopsTheEffectWhereItStands) {
    manager->SlowMotionIn(0.2f, 0.5f);
    Step(15);
    manager->SetEnabled(false);
    Step(30);
    // The scale stays at the halfway value: disabling neither finishes the ease nor goes back to
    // normal speed.
    EXPECT_NEAR(Scale(), 0.6f, kTol);
}

// Moves its object along +z each physics step, as the runner's follower does.
struct Pusher : engine::Component {
    float speed = 5;
    int steps = 0;
    void OnFixedUpdate() override {
        ++steps;
        transform().Translate(engine::Vector3{0, 0, speed * Time::deltaTime()});
    }
};
struct Contacts : engine::Component {
    int entered = 0;
    void OnTriggerEnter(engine::Collider&) override { ++entered; }
};

TEST_F(MyTimeManagerTest, PhysicsRunsAgainWhenTheScaleIsSetBackAfterASlowMotionToZero) {
    engine::SceneObject& gate = Create("Gate");
    gate.transform().SetPosition({0, 0, 3});
    // The trigger's near face is at 3 - 0.25 = 2.75 and the runner reaches 0.5 ahead of its
    // centre, so they meet when the runner is at z = 2.25. The ease to 0 lets it move only about
    // half a unit, so the contact has to come after time runs again.
    auto& trigger = gate.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {2, 2, 0.5f};
    auto& contacts = gate.AddComponent<Contacts>();
    engine::SceneObject& runner = Create("Runner");
    runner.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
    runner.AddComponent<engine::PhysicsBody>().isKinematic = true;
    auto& pusher = runner.AddComponent<Pusher>();

    manager->SlowMotionIn(0, 0.2f);
    Step(30);
    ASSERT_EQ(Scale(), 0.0f);
    // Setting the scale back from outside does not mend the step, so the manager must never have
    // let it reach 0.
    EXPECT_GT(PhysicsStep(), 0.0f);
    const int stepsWhilePaused = pusher.steps;
    Step(30);
    EXPECT_EQ(pusher.steps, stepsWhilePaused);

    Time::SetTimeScale(1);  // an advert closing, not through the manager
    Step(60);
    // One second is 50 steps of 0.02 s, and more if the step is still a shorter one, so 30 is a
    // loose lower bound.
    EXPECT_GT(pusher.steps, stepsWhilePaused + 30);
    EXPECT_EQ(contacts.entered, 1) << "the runner reached the gate";
}

}  // namespace
