// JoystickController: free-roam movement of a physics body by the on-screen joystick, relative
// to where the camera looks: pushing up runs away from the camera. The frame step turns the
// joystick's direction into a target velocity and eases the facing toward it; the physics step
// accelerates the body by that velocity (whatever its mass) and turns it to the facing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "game/run/JoystickRef.h"

namespace game {

class JoystickController : public engine::Component {
public:
    engine::Ref<JoystickRef> joystickRef;
    float speed = 0;
    bool active = true;

    engine::Vector3 targetVelocity;
    // The joystick's direction turned into the camera's frame.
    engine::Vector2 inputDirection;
    engine::Quaternion targetRotation = engine::Quaternion::identity();

    // The joystick's input reads (0, 0) again, and the controller moves the body.
    void ActiveController();
    // The controller stops moving the body (the last facing and velocity stay as they were).
    void DeactiveController();

    // Finds the body on its own object and the main camera.
    void OnStart() override;
    // While active and the joystick is activated: the target velocity and facing from the
    // joystick; otherwise no input and no target velocity. Throws NullReferenceError without a
    // registered joystick or a camera.
    void OnUpdate() override;
    // While active: accelerates the body by the target velocity and sets its facing.
    void OnFixedUpdate() override;

private:
    engine::Ref<engine::PhysicsBody> body_;
    engine::Ref<engine::Camera> camera_;
};

}  // namespace game
