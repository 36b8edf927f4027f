// Steering along the track: the finger's two smoothings and the offset easing frame by frame,
// the bounds, the model's yaw, the race start and stop, the level set-up binding the followers,
// and the follower states of the game states. Input goes through the simulated input system; the
// screen is 540 x 960, so a finger at x pixels is at x / 540 of the width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "game/presentation/PlayerSettings.h"
#include "game/run/PlayerController.h"
#include "game/run/RunSceneFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing_support::RunSceneTest;

constexpr float kWidth = 540;
constexpr float kHeight = 960;
constexpr float kTol = 1e-5f;

// A pixel position for a finger at screen fraction x, halfway up.
Vector2 At(float x) {
    return {x * kWidth, kHeight / 2};
}

class PlayerMovementTest : public RunSceneTest {
protected:
    engine::SceneObject* runner = nullptr;
    engine::SceneObject* art = nullptr;
    engine::SplineFollower* follower = nullptr;
    engine::SplineFollower* plain = nullptr;
    game::PlayerController* controller = nullptr;
    game::FloatScriptableData* forward = nullptr;
    engine::SplinePath* road = nullptr;
    // Route the finger through the mouse instead of a touch.
    bool useMouse = false;

    void SetUp() override {
        RunSceneTest::SetUp();
        engine::Screen::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
        forward = &MakeAsset<game::FloatScriptableData>("CharacterForwardSpeed");
    }

    // A camera, a straight 200-unit road along +z, and a runner with a main and a plain follower
    // bound to it, a model child and the controller (bounds -2 and 2, steering applied).
    void BuildController(float sensitivity = 10) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& cam = Create("Camera");
        cam.tag = engine::Camera::MainCameraTag;
        cam.AddComponent<engine::Camera>();
        road = &Create("Road").AddComponent<engine::SplinePath>();
        road->SetPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
        runner = &Create("Steered");
        art = &Create("Art", &runner->transform());
        follower = &runner->AddComponent<engine::SplineFollower>();
        plain = &runner->AddComponent<engine::SplineFollower>();
        plain->SetEnabled(false);
        follower->SetPath(road);
        controller = &runner->AddComponent<game::PlayerController>();
        controller->mainFollower = follower;
        controller->plainFollower = plain;
        controller->playerArtTransform = art;
        controller->characterForwardSpeed = forward;
        controller->horizontalInputSensitivity = sensitivity;
        controller->furthestLeftOffset = -2;
        controller->furthestRightOffset = 2;
        controller->canMove = true;
    }

    engine::InputState& In() { return engine::Input::Simulate(); }
    void Down(float x) { useMouse ? In().MouseDown(At(x)) : In().PointerDown(3, At(x)); }
    void MoveFinger(float x) { useMouse ? In().MouseMove(At(x)) : In().PointerMove(3, At(x)); }
    void Up(float x) { useMouse ? In().MouseUp(At(x)) : In().PointerUp(3, At(x)); }

    // A swipe from `from` to `to` in `frames` equal moves, one per frame, then the finger held.
    void Swipe(float from, float to, int frames, float dt) {
        Down(from);
        Step(1, dt);
        for (int i = 1; i <= frames; ++i) {
            MoveFinger(from + (to - from) * static_cast<float>(i) / static_cast<float>(frames));
            Step(1, dt);
        }
    }
    float Yaw() const {
        float y = art->transform().localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
};

// One frame of the steering table: what the finger does, then the state after the frame.
struct SteeringFrame {
    enum Event { None, Press, Move, Hold, Lift } event;
    float x;  // screen fraction, for Press, Move and Lift
    float deltaX, lastX, deltaXLerp, offset;
};

// At 50 frames per second the smoothings take 0.1 and 0.14 of the way, the offset 0.66, and a
// sensitivity of 10 turns smoothed movement into offset.
const SteeringFrame kSteering[] = {
    {SteeringFrame::Press, 0.5f, 0, 0.5f, 0, 0},  // the press itself moves nothing
    {SteeringFrame::Move, 0.6f, 0.01f, 0.59f, 0.0014f, 0.00924f},
    {SteeringFrame::Hold, 0, 0.001f, 0.599f, 0.001344f, 0.0181104f},
    {SteeringFrame::Hold, 0, 0.0001f, 0.5999f, 0.00116984f, 0.025831344f},
    {SteeringFrame::Move, 0.8f, 0.02001f, 0.77999f, 0.0038074624f, 0.0509605958f},
    {SteeringFrame::Hold, 0, 0.002001f, 0.797999f, 0.00355455766f, 0.0744206764f},
    // Lifted: the last position stands in for the finger.
    {SteeringFrame::Lift, 0.8f, 0.0002001f, 0.7997999f, 0.00308493359f, 0.0947812381f},
    {SteeringFrame::None, 0, 0.00002001f, 0.79997999f, 0.00265584429f, 0.11230981f},
    {SteeringFrame::None, 0, 0.000002001f, 0.799997999f, 0.00228430623f, 0.127386232f},
    {SteeringFrame::None, 0, 0.0000002001f, 0.7999998f, 0.00196453137f, 0.140352139f},
};

class SteeringTableTest : public PlayerMovementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SteeringTableTest, FingerMovementIsSmoothedIntoTheOffsetFrameByFrame) {
    useMouse = GetParam();
    BuildController();
    constexpr float dt = 0.02f;
    Step(1, dt);  // the controller's first frame, no finger yet
    int frame = 0;
    for (const SteeringFrame& f : kSteering) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        switch (f.event) {
            case SteeringFrame::Press:
                Down(f.x);
                break;
            case SteeringFrame::Move:
                MoveFinger(f.x);
                break;
            case SteeringFrame::Lift:
                Up(f.x);
                break;
            default:
                break;
        }
        Step(1, dt);
        EXPECT_NEAR(controller->deltaX, f.deltaX, kTol);
        EXPECT_NEAR(controller->_lastX, f.lastX, kTol);
        EXPECT_NEAR(controller->deltaXLerp, f.deltaXLerp, kTol);
        EXPECT_NEAR(follower->motionOffset.x, f.offset, kTol);
        EXPECT_EQ(follower->motionOffset.y, 0.0f);
    }
    EXPECT_NEAR(controller->currentMousePos.x, 0.8f, kTol);
    EXPECT_NEAR(controller->currentMousePos.y, 0.5f, kTol);
    EXPECT_EQ(controller->currentMousePos.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(TouchAndMouse, SteeringTableTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mouse" : "Touch"; });

TEST_F(PlayerMovementTest, APressWithoutMovementLeavesTheOffsetAlone) {
    BuildController();
    follower->motionOffset = {1.25f, 0};
    // Left over from an earlier press elsewhere on the screen.
    controller->_lastX = 0.1f;
    controller->currentMousePos = {0.1f, 0.5f, 0};
    Step();
    Down(0.9f);
    Step(30);
    EXPECT_EQ(controller->deltaX, 0.0f);
    EXPECT_EQ(controller->deltaXLerp, 0.0f);
    EXPECT_EQ(follower->motionOffset.x, 1.25f);
    Up(0.9f);
    Step(30);
    EXPECT_EQ(follower->motionOffset.x, 1.25f);
}

TEST_F(PlayerMovementTest, HoldingStillAfterASwipeCoastsToAStopWhereItIs) {
    BuildController();
    Step();
    Swipe(0.3f, 0.6f, 10, kFrame);
    std::vector<float> offsets;
    for (int i = 0; i < 240; ++i) {
        Step();
        offsets.push_back(follower->motionOffset.x);
    }
    // Still gaining for a while after the finger stops, never turning back ...
    for (size_t i = 1; i < offsets.size(); ++i) EXPECT_GE(offsets[i], offsets[i - 1]) << i;
    EXPECT_GT(offsets[30] - offsets[0], 0.02f);
    // ... then at rest, away from the centre: nothing pulls it back.
    EXPECT_LT(offsets.back() - offsets[180], 1e-5f);
    EXPECT_GT(offsets.back(), 0.1f);
    EXPECT_NEAR(controller->deltaXLerp, 0.0f, 1e-6f);
    EXPECT_NEAR(controller->_lastX, 0.6f, 1e-6f);
}

TEST_F(PlayerMovementTest, ThePlayersSensitivityScalesTheOffsetASwipeGains) {
    BuildController();
    Step();
    auto gained = [&](float multiplier) {
        game::PlayerSettings::SetSteeringSensitivity(multiplier);
        follower->motionOffset = {0, 0};
        controller->deltaXLerp = 0;
        Swipe(0.3f, 0.5f, 10, kFrame);
        Up(0.5f);
        Step(120);
        return follower->motionOffset.x;
    };
    const float normal = gained(1);
    ASSERT_GT(normal, 0.05f);
    EXPECT_NEAR(gained(2), 2 * normal, 1e-4f);
    EXPECT_NEAR(gained(0.5f), 0.5f * normal, 1e-4f);
    EXPECT_FLOAT_EQ(controller->steeringSensitivity(), 5) << "what the bot plans with";
}

TEST_F(PlayerMovementTest, TheOffsetStaysWithinItsBounds) {
    struct Case {
        float left, right;
        float from, to;
        float dt;
        float end;
    };
    const Case cases[] = {
        {-2, 2, 0.0f, 1.0f, kFrame, 2},     // a large swipe right ends on the bound
        {-2, 2, 1.0f, 0.0f, kFrame, -2},    // and left
        {-2, 2, 0.0f, 1.0f, 1.0f / 30, 2},  // at 30 fps the offset lands on its target at once
        {1, -1, 0.5f, 0.6f, kFrame, 1},     // inverted bounds: the left one wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ".." + std::to_string(c.right) + " swipe to " +
                     std::to_string(c.to));
        engine.Shutdown();
        BuildController(/*sensitivity=*/400);
        controller->furthestLeftOffset = c.left;
        controller->furthestRightOffset = c.right;
        const float lo = std::min(c.left, c.right);
        const float hi = std::max(std::max(c.left, c.right), 0.0f);
        Step(1, c.dt);
        Down(c.from);
        Step(1, c.dt);
        for (int i = 1; i <= 200; ++i) {
            if (i <= 10) MoveFinger(c.from + (c.to - c.from) * static_cast<float>(i) / 10.0f);
            Step(1, c.dt);
            ASSERT_GE(follower->motionOffset.x, lo - 1e-6f) << "frame " << i;
            ASSERT_LE(follower->motionOffset.x, hi + 1e-6f) << "frame " << i;
        }
        EXPECT_NEAR(follower->motionOffset.x, c.end, 1e-5f);
        Up(c.to);
        Step(1, c.dt);
    }
}

TEST_F(PlayerMovementTest, AVerticalOffsetDecaysTowardZero) {
    struct Case {
        float dt;
        std::vector<float> ys;  // after each frame
    };
    const Case cases[] = {
        {1.0f / 30, {0, 0}},                    // 33 * dt above 1: gone in one frame
        {kFrame, {0.45f, 0.2025f, 0.091125f}},  // 0.55 of the way each frame
    };
    for (const Case& c : cases) {
        engine.Shutdown();
        BuildController();
        Step(1, c.dt);
        follower->motionOffset = {0.5f, 1};
        for (size_t i = 0; i < c.ys.size(); ++i) {
            Step(1, c.dt);
            EXPECT_NEAR(follower->motionOffset.y, c.ys[i], kTol) << "dt " << c.dt << " frame " << i;
            EXPECT_NEAR(follower->motionOffset.x, 0.5f, kTol) << "no finger, no sideways move";
        }
    }
}

TEST_F(PlayerMovementTest, TheModelYawsTowardTheSteeringWithinItsLimits) {
    BuildController();
    controller->rotatePlayerTowardsDirection = true;
    controller->rotationSpeed = 100;  // 100000 degrees per unit: the limits decide
    controller->minRotationY = -20;
    controller->maxRotationY = 25;
    art->transform().SetLocalEulerAngles({10, 0, 5});
    Step();
    Swipe(0.2f, 0.9f, 30, kFrame);
    EXPECT_NEAR(Yaw(), 25, 0.5f);
    Up(0.9f);
    Step();
    Swipe(0.9f, 0.1f, 40, kFrame);
    EXPECT_NEAR(Yaw(), -20, 0.5f);
    // Only the yaw turns.
    const Vector3 e = art->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.z, 5, 1e-3f);
    // At rest the yaw target comes back to 0, and the model with it.
    Up(0.1f);
    Step(240);
    EXPECT_NEAR(Yaw(), 0, 0.01f);
}

// The yaw frame by frame: its target is rotationSpeed x 1000 x half the low-passed movement, and
// each frame the model's rotation goes clamp01(10 dt) of the way there (a normalised blend of
// the two rotations). Limits wide enough never to decide.
TEST_F(PlayerMovementTest, TheYawFollowsTheSteeringByItsFactorAndEasingRate) {
    // The yaw of the normalised blend of two yaw-only rotations, in degrees.
    const auto blendedYaw = [](float from, float to, float t) {
        const double a = from * M_PI / 360, b = to * M_PI / 360;
        const double y = (1 - t) * std::sin(a) + t * std::sin(b);
        const double w = (1 - t) * std::cos(a) + t * std::cos(b);
        return static_cast<float>(2 * std::atan2(y, w) * 180 / M_PI);
    };
    for (const float dt : {kFrame, 1.0f / 30}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        engine.Shutdown();
        BuildController();
        controller->rotatePlayerTowardsDirection = true;
        controller->rotationSpeed = 8;
        controller->minRotationY = -80;
        controller->maxRotationY = 80;
        Step(1, dt);
        const float rate = std::clamp(10 * dt, 0.0f, 1.0f);
        float expected = 0, furthest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            if (frame == 0) Down(0.2f);
            if (frame >= 1 && frame <= 12) MoveFinger(0.2f + 0.5f * static_cast<float>(frame) / 12);
            if (frame == 30) Up(0.7f);
            Step(1, dt);
            const float target = controller->rotationSpeed * 1000 * controller->deltaXLerp * 0.5f;
            ASSERT_LT(std::abs(target), 80.0f) << "the limits are not to decide";
            expected = blendedYaw(expected, target, rate);
            EXPECT_NEAR(Yaw(), expected, 0.01f);
            furthest = std::max(furthest, Yaw());
        }
        EXPECT_GT(furthest, 5.0f) << "the swipe turns the model visibly";
    }
}

TEST_F(PlayerMovementTest, ModelTurnsOnlyWhenAskedAndSteeringAppliesOnlyWhenAllowed) {
    struct Case {
        bool rotate, canMove;
        bool offsetMoves, yaws;
    };
    const Case cases[] = {
        {false, true, true, false},
        {true, false, false, false},
        {false, false, false, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rotate ") + (c.rotate ? "on" : "off") + ", canMove " +
                     (c.canMove ? "on" : "off"));
        engine.Shutdown();
        BuildController();
        controller->rotatePlayerTowardsDirection = c.rotate;
        controller->canMove = c.canMove;
        controller->rotationSpeed = 1;
        controller->minRotationY = -30;
        controller->maxRotationY = 30;
        const engine::Quaternion start = engine::Quaternion::Euler(0, 7, 0);
        art->transform().SetLocalRotation(start);
        follower->motionOffset = {0.5f, 0};
        Step();
        Swipe(0.2f, 0.6f, 8, kFrame);
        // The finger is followed whatever happens to the offset.
        EXPECT_GT(controller->deltaX, 0.0f);
        EXPECT_GT(controller->deltaXLerp, 0.0f);
        EXPECT_EQ(follower->motionOffset.x != 0.5f, c.offsetMoves);
        EXPECT_EQ(!(art->transform().localRotation() == start), c.yaws);
        Up(0.6f);
        Step();
    }
}

TEST_F(PlayerMovementTest, GameStatesAndTheTracksEndStartAndStopTheFollowerAndTheSteering) {
    BuildController();
    forward->SetValue(20);  // 200-unit road: 0.1 of it per second
    Step();
    EXPECT_FALSE(engine::Input::multiTouchEnabled()) << "one finger only from the first frame";

    struct Case {
        void (game::PlayerController::*enter)();
        const char* name;
        bool followerOn;
        float speed;
        bool steering;
    };
    const Case cases[] = {
        {&game::PlayerController::OnLevelLoaded, "OnLevelLoaded", false, 0, false},
        {&game::PlayerController::OnGameEnter, "OnGameEnter", true, 20, true},
        {&game::PlayerController::OnWinEnter, "OnWinEnter", false, 0, false},
        {&game::PlayerController::OnGameEnter, "OnGameEnter", true, 20, true},
        {&game::PlayerController::OnLoseEnter, "OnLoseEnter", false, 0, false},
        {&game::PlayerController::OnGameEnter, "OnGameEnter", true, 20, true},
        {&game::PlayerController::OnEndSequenceReached, "OnEndSequenceReached", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (controller->*c.enter)();
        EXPECT_EQ(follower->enabled(), c.followerOn);
        EXPECT_EQ(follower->followSpeed, c.speed);
        EXPECT_EQ(controller->enabled(), c.steering);
        EXPECT_FALSE(plain->enabled()) << "the plain follower is the ending's";

        const double before = follower->percent();
        const float offsetBefore = follower->motionOffset.x;
        Swipe(0.3f, 0.7f, 10, kFrame);
        Step(48);
        Up(0.7f);
        Step();
        // One second of running, and a swipe that steers only while the steering step runs.
        EXPECT_NEAR(follower->percent() - before, c.followerOn ? 0.1 : 0.0, 1e-3) << c.name;
        EXPECT_EQ(follower->motionOffset.x != offsetBefore, c.steering);
    }
}

TEST_F(PlayerMovementTest, AttachAndMoveToPlaceTheMainFollower) {
    BuildController();
    engine::SplinePath* other = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Other");
        o.transform().SetPosition({10, 0, 0});
        other = &o.AddComponent<engine::SplinePath>();
        other->SetPoints({{0, 0, 0}, {0, 0, 50}});
    }
    controller->OnLevelLoaded();
    controller->AttachToSpline(*other);
    EXPECT_TRUE(follower->enabled());
    EXPECT_EQ(follower->path(), other);
    EXPECT_EQ(follower->percent(), 0.0);
    EXPECT_EQ(runner->transform().position(), Vector3(10, 0, 0));

    follower->motionOffset = {1.5f, 1};
    art->transform().SetLocalEulerAngles({0, 20, 0});
    follower->SetEnabled(false);
    controller->MoveTo(0.5, /*resetArtRotation=*/false);
    EXPECT_TRUE(follower->enabled());
    EXPECT_EQ(follower->percent(), 0.5);
    EXPECT_EQ(follower->motionOffset.x, 0.0f);
    EXPECT_EQ(follower->motionOffset.y, 0.0f);
    EXPECT_EQ(runner->transform().position(), Vector3(10, 0, 25));
    EXPECT_NEAR(Yaw(), 20, 1e-3f);
    controller->MoveTo(2.0, /*resetArtRotation=*/true);
    EXPECT_EQ(follower->percent(), 1.0);
    EXPECT_EQ(art->transform().localRotation(), engine::Quaternion::identity());
}

TEST_F(PlayerMovementTest, MissingCameraOrFollowerFailsTheStep) {
    BuildController();
    controller->mainFollower = nullptr;
    EXPECT_THROW(controller->OnGameEnter(), engine::NullReferenceError);
    engine.Shutdown();
    BuildController();
    Step();
    engine.Destroy(*engine::Camera::main());
    Step();
    engine::LogCapture capture;
    Down(0.5f);
    Step();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no camera"));
}

// --- The player's side: level set-up, race start and stop ---

class PlayerRaceTest : public PlayerMovementTest {
protected:
    game::FloatScriptableData* upgrade = nullptr;

    void BuildRace() {
        upgrade = &MakeAsset<game::FloatScriptableData>("StartingUnitUpgrade");
        BuildController();
        BuildFeedback();
        BuildTable({0, 10, 50, 100});
        BuildPlayer(/*initStages=*/false);
        player->playerController = controller;
        player->startingUnit_UpgradeData = upgrade;
        player->playerSpeed = 12.5f;
        // The steered runner's followers stand in for the player's own.
        player->plainFollower = plain;
        player->controllerFollower = follower;
    }
};

TEST_F(PlayerRaceTest, InitBindsBothFollowersSetsTheValueAndShowsItsStage) {
    BuildRace();
    speed->SetValue(3);
    road->transform().SetPosition({4, 0, 0});
    follower->SetPercent(0.5);
    player->Init(*road, 60);
    EXPECT_EQ(player->plainFollower->path(), road);
    EXPECT_EQ(player->controllerFollower->path(), road);
    EXPECT_EQ(player->plainFollower->percent(), 0.0);
    EXPECT_EQ(follower->percent(), 0.0);
    EXPECT_EQ(runner->transform().position(), Vector3(4, 0, 0)) << "placed at the start";
    EXPECT_EQ(value->Value(), 60);
    EXPECT_EQ(player->currentObjectIndex, 2);
    EXPECT_EQ(ActiveModels(), std::vector<int>{2});
    Step();
    // First active: no speed published yet, the stage left as Init showed it.
    EXPECT_EQ(speed->Value(), 0.0f);
    EXPECT_EQ(player->currentObjectIndex, 2);
    EXPECT_EQ(player->oldObjectIndex, -1);
}

TEST_F(PlayerRaceTest, RaceStartTakesTheWholePartOfTheUpgradeAndStopStopsSteering) {
    BuildRace();
    player->Init(*road, 60);
    Step();
    struct Case {
        float upgrade;
        int value;
    };
    for (const Case c : {Case{12.7f, 12}, Case{0.99f, 0}, Case{100.0f, 100},
                         Case{3e9f, std::numeric_limits<int>::max()},
                         Case{-1e20f, std::numeric_limits<int>::min()}}) {
        upgrade->SetValue(c.upgrade);
        player->StartRace();
        EXPECT_EQ(value->Value(), c.value) << c.upgrade;
        EXPECT_EQ(speed->Value(), 12.5f);
        EXPECT_TRUE(controller->canMove);
        EXPECT_EQ(player->currentObjectIndex, 2) << "the stage waits for the next gate";
        player->EndRace();
        EXPECT_EQ(speed->Value(), 0.0f);
        EXPECT_FALSE(controller->canMove);
        EXPECT_EQ(value->Value(), c.value);
    }
}

TEST_F(PlayerRaceTest, WithoutAControllerTheSpeedIsPublishedAndTheMoveFails) {
    BuildRace();
    player->Init(*road, 0);
    Step();
    player->playerController = nullptr;
    EXPECT_THROW(player->Move(true), engine::NullReferenceError);
    EXPECT_EQ(speed->Value(), 12.5f);
}

}  // namespace
