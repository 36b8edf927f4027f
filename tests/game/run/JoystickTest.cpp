// The on-screen joystick (rest and active looks, presses only while activated, hide and show)
// and the free-roam controller that moves a body by it relative to the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Screen.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/DataBankFixture.h"
#include "game/run/CustomJoystick.h"
#include "game/run/FixedJoystick.h"
#include "game/run/JoystickController.h"
#include "game/run/JoystickRef.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// All four colours differ, so swapping idle with active, or background with handle, cannot go
// unnoticed.
const Color kBgIdle{0.2f, 0.2f, 0.2f, 0.5f};
const Color kBgActive{0.9f, 0.9f, 0.9f, 1};
const Color kHandleIdle{0.3f, 0.3f, 0.3f, 0.5f};
const Color kHandleActive{1, 0.8f, 0, 1};

// The pointer id is the same for every event, so press, drag and release belong to one finger.
engine::PointerEventData At(Vector2 p) {
    engine::PointerEventData e;
    e.pointerId = 1;
    e.position = p;
    return e;
}

class JoystickTest : public testing_support::DataBankTest {
protected:
    game::JoystickRef* ref = nullptr;
    game::CustomJoystick* joystick = nullptr;
    engine::Image* touchArea = nullptr;
    engine::RectTransform* background = nullptr;
    engine::RectTransform* handle = nullptr;

    void SetUp() override {
        DataBankTest::SetUp();
        // The pixel positions in the tests depend on this size: the middle of the screen is at
        // (270, 480).
        engine::Screen::SetSize(540, 960);
        ref = &MakeAsset<game::JoystickRef>("Joystick");
    }

    // Builds the camera and the joystick in one creation scope, so that the joystick first runs
    // with its fields already set. It can be called again after an engine shutdown, as it replaces
    // all the pointers.
    void BuildJoystick() {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& cam = Create("Camera");
        cam.tag = engine::Camera::MainCameraTag;
        cam.AddComponent<engine::Camera>();
        engine::SceneObject& root = Create("Joystick");
        touchArea = &root.AddComponent<engine::Image>();
        engine::SceneObject& bg = Create("Background", &root.transform());
        background = &bg.AddComponent<engine::RectTransform>();
        bg.AddComponent<engine::Image>();
        engine::SceneObject& knob = Create("Handle", &bg.transform());
        handle = &knob.AddComponent<engine::RectTransform>();
        knob.AddComponent<engine::Image>();
        // triggerImage is deliberately left unset: the joystick has to find the Image on its own
        // object.
        joystick = &root.AddComponent<game::CustomJoystick>();
        joystick->joystickRef = ref;
        joystick->background = background;
        joystick->handle = handle;
        joystick->backgroundInactiveColor = kBgIdle;
        joystick->backgroundActiveColor = kBgActive;
        joystick->handleInactiveColor = kHandleIdle;
        joystick->handleActiveColor = kHandleActive;
        joystick->inactivePos = {0, -300};
        // In pixels, so a drag of 50 gives a direction of length 0.5 and anything from 100 up
        // gives full length.
        joystick->handleRange = 100;
    }

    Color BackgroundColor() const { return background->GetComponent<engine::Image>()->color(); }
    Color HandleColor() const { return handle->GetComponent<engine::Image>()->color(); }
    // The full rest state, used both before a press and after a release or Show(). The position
    // follows from the anchors at the middle of the screen: (270, 480) plus (0, -300) is (270,
    // 180).
    void ExpectResting() const {
        EXPECT_EQ(BackgroundColor(), kBgIdle);
        EXPECT_EQ(HandleColor(), kHandleIdle);
        EXPECT_EQ(background->anchorMin(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(background->anchorMax(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(background->anchoredPosition(), Vector2(0, -300));
        EXPECT_EQ(background->position(), Vector2(270, 180));
        EXPECT_EQ(handle->anchoredPosition(), Vector2(0, 0));
        EXPECT_EQ(joystick->direction(), Vector2(0, 0));
    }
};

TEST_F(JoystickTest, RestsRegisteredAndTakesPressesOnlyWhileActivated) {
    BuildJoystick();
    Step();
    EXPECT_EQ(ref->joystick.get(), joystick);
    EXPECT_EQ(joystick->triggerImage.get(), touchArea) << "its own Image is the touch area";
    ExpectResting();

    joystick->OnPointerDown(At({100, 200}));
    EXPECT_FALSE(joystick->pressed()) << "not activated yet";
    ExpectResting();

    joystick->Enable();
    EXPECT_TRUE(joystick->activated);
    EXPECT_TRUE(touchArea->raycastTarget());
    joystick->OnPointerDown(At({100, 200}));
    EXPECT_TRUE(joystick->pressed());
    // A press moves the anchors from the middle of the screen to its corner. The release has to
    // put them back, which the last ExpectResting() checks.
    EXPECT_EQ(background->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(background->position(), Vector2(100, 200)) << "under the finger";
    EXPECT_EQ(BackgroundColor(), kBgActive);
    EXPECT_EQ(HandleColor(), kHandleActive);

    joystick->OnDrag(At({150, 200}));
    EXPECT_EQ(joystick->direction(), Vector2(0.5f, 0));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(50, 0));
    // 300 pixels up is three times the handle range, so the length is cut to 1 while the direction
    // is kept.
    joystick->OnDrag(At({100, 500}));
    EXPECT_EQ(joystick->direction(), Vector2(0, 1)) << "at most unit length";

    joystick->OnPointerUp(At({100, 500}));
    EXPECT_FALSE(joystick->pressed());
    ExpectResting();
}

// Goes through the states with one press held throughout, because what happens to that press is
// where the calls differ: Disable() keeps it, and Show() drops it.
TEST_F(JoystickTest, HideDisableAndShow) {
    BuildJoystick();
    Step();
    joystick->Enable();
    joystick->OnPointerDown(At({100, 200}));
    joystick->OnDrag(At({100, 260}));

    joystick->Disable();
    EXPECT_FALSE(joystick->activated);
    EXPECT_FALSE(touchArea->raycastTarget());
    EXPECT_TRUE(background->object().activeSelf()) << "Disable leaves it shown";
    joystick->OnPointerUp(At({100, 260}));
    EXPECT_TRUE(joystick->pressed()) << "releases are ignored too while not activated";

    joystick->Hide();
    EXPECT_FALSE(joystick->activated);
    EXPECT_FALSE(background->object().activeSelf());

    joystick->Show();
    EXPECT_TRUE(joystick->activated);
    EXPECT_TRUE(touchArea->raycastTarget());
    EXPECT_TRUE(background->object().activeSelf());
    EXPECT_FALSE(joystick->pressed()) << "the old press was let go";
    ExpectResting();
    // Show() starts the background at scale zero and lets it grow over the following frames.
    EXPECT_EQ(background->transform().localScale(), Vector3::zero());
    float largest = 0;
    for (int i = 0; i < 70; ++i) {
        Step();
        // The overshoot lasts only for some frames, so the largest scale is tracked on the way.
        // After the loop only the settled size of 1 is left to see.
        largest = std::max(largest, background->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "springs past full size";
    EXPECT_EQ(background->transform().localScale(), Vector3::one());
}

TEST_F(JoystickTest, FixedJoystickKeepsItsCentre) {
    engine::Engine::CreationScope scope(engine);
    auto& fixed = Create("Fixed").AddComponent<game::FixedJoystick>();
    EXPECT_EQ(fixed.kind, engine::JoystickKind::Fixed);
    fixed.fixedCentre = {200, 200};
    // 50 pixels right of the centre. The press alone already gives a direction, because the centre
    // does not move under the finger.
    fixed.OnPointerDown(At({250, 200}));
    EXPECT_EQ(fixed.centre(), Vector2(200, 200));
    EXPECT_EQ(fixed.direction(), Vector2(0.5f, 0));  // half of the 100-pixel range
}

class JoystickControllerTest : public JoystickTest {
protected:
    game::JoystickController* mover = nullptr;
    engine::PhysicsBody* body = nullptr;

    // Runs after BuildJoystick() has closed its own scope, so the main camera already exists and
    // can be turned. Its pitch of 30 degrees must not show in the movement: the expected
    // velocities all have a y of 0.
    void BuildMover(float cameraYaw) {
        BuildJoystick();
        engine::Engine::CreationScope scope(engine);
        engine::Camera::main()->transform().SetEulerAngles({30, cameraYaw, 0});
        engine::SceneObject& o = Create("Roamer");
        body = &o.AddComponent<engine::PhysicsBody>();
        // Without gravity, the controller is what changes the body's velocity.
        body->useGravity = false;
        mover = &o.AddComponent<game::JoystickController>();
        mover->joystickRef = ref;
        mover->speed = 4;
    }
    // Presses the joystick and pushes it fully along `direction` (a unit screen direction).
    void Push(Vector2 direction) {
        // The joystick ignores presses until it is enabled. The drag of 100 pixels equals
        // handleRange, so the push has full length.
        joystick->Enable();
        joystick->OnPointerDown(At({200, 300}));
        joystick->OnDrag(At(Vector2{200, 300} + direction * 100.0f));
    }
};

TEST_F(JoystickControllerTest, PushingMovesAwayFromTheCameraAndTurnsThatWay) {
    struct Case {
        float cameraYaw;
        Vector2 push;
        Vector3 velocity;  // target velocity
    };
    // At yaw 90 the camera looks along +x and its right is -z. Pushing up therefore moves along
    // +x, and pushing right along -z, both at the speed of 4.
    const Case cases[] = {
        {0, {0, 1}, {0, 0, 4}},
        {90, {0, 1}, {4, 0, 0}},
        {90, {1, 0}, {0, 0, -4}},
        {180, {1, 0}, {-4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("camera yaw " + std::to_string(c.cameraYaw));
        // Clears the scene of the previous case, so that each case has one camera, one joystick
        // and one body.
        engine.Shutdown();
        BuildMover(c.cameraYaw);
        Step();
        Push(c.push);
        Step(1, 0.02f);
        EXPECT_NEAR((mover->targetVelocity - c.velocity).magnitude(), 0, 1e-4f);
        // inputDirection holds the direction after the turn by the camera, with the world z in its
        // y.
        EXPECT_NEAR(mover->inputDirection.x, c.velocity.x / 4, 1e-5f);
        EXPECT_NEAR(mover->inputDirection.y, c.velocity.z / 4, 1e-5f);
        // The expected velocity is that of 60 steps, 4 * 1.2 = 4.8 along the push, although 61
        // frames have run since the push.
        Step(60, 0.02f);
        // One physics step per frame, each adding the target velocity times the step.
        EXPECT_NEAR((body->velocity - c.velocity * (60 * 0.02f)).magnitude(), 0, 1e-3f);
        const engine::Quaternion facing = engine::Quaternion::LookRotation(c.velocity);
        EXPECT_LT(engine::Quaternion::Angle(mover->targetRotation, facing), 0.1f);
        // The body turns towards the target rotation over several frames, so it gets a wider
        // tolerance than the target itself.
        EXPECT_LT(engine::Quaternion::Angle(body->transform().rotation(), mover->targetRotation),
                  1.0f);
    }
}

TEST_F(JoystickControllerTest, NoForceWhileTheJoystickRestsOrTheControllerIsOff) {
    BuildMover(0);
    Step();
    Push({0, 1});
    // The finger is still down, as Disable() keeps the press. The controller must look at whether
    // the joystick is activated, not just at its press.
    joystick->Disable();
    Step(10, 0.02f);
    EXPECT_EQ(mover->targetVelocity, Vector3::zero()) << "joystick not activated";
    EXPECT_EQ(mover->inputDirection, Vector2(0, 0));
    EXPECT_EQ(body->velocity, Vector3::zero());

    // No new press is needed: the one kept through Disable() takes effect again and the body
    // speeds up.
    joystick->Enable();
    Step(10, 0.02f);
    const Vector3 moving = body->velocity;
    EXPECT_GT(moving.z, 0.5f);
    // Switching off ends the acceleration but does not brake, so the body keeps exactly the speed
    // it had.
    mover->DeactiveController();
    Step(10, 0.02f);
    EXPECT_EQ(mover->targetVelocity, Vector3::zero());
    EXPECT_EQ(body->velocity, moving) << "no more acceleration";

    // Switching back on lets go of the held press, so the player has to push again before the body
    // is driven.
    mover->ActiveController();
    EXPECT_TRUE(mover->active);
    EXPECT_FALSE(joystick->pressed());
    EXPECT_EQ(joystick->direction(), Vector2(0, 0));
}

}  // namespace
