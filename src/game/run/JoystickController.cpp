/*
 * Splits steering between the frame step, which reads the joystick, and the physics step, which
 * applies the result. They share targetVelocity and targetRotation, so a physics step uses
 * whatever the latest frame step left there.
 */
#include "game/run/JoystickController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "game/run/CustomJoystick.h"

namespace game {

namespace {
// Facing turns toward the motion at this rate per second; below this speed it keeps its facing.
constexpr float kTurnRate = 10.0f;
constexpr float kTurnMinSpeed = 0.1f;
}  // namespace

void JoystickController::OnStart() {
    body_ = GetComponent<engine::PhysicsBody>();
    camera_ = engine::Camera::main();
}

void JoystickController::ActiveController() {
    joystickRef->joystick->ResetInput();
    active = true;
}

void JoystickController::DeactiveController() {
    active = false;
}

void JoystickController::OnUpdate() {
    CustomJoystick& joystick = *joystickRef->joystick;
    if (!active || !joystick.activated) {
        // Clearing the velocity keeps the physics step from pushing the body on after the joystick
        // is released.
        inputDirection = engine::Vector2::zero();
        targetVelocity = engine::Vector3::zero();
        return;
    }
    const engine::Vector2 d = joystick.direction();
    // The yaw is negated to suit the rotation below: at yaw 90, pushing up (0, 1) becomes (1, 0),
    // a run along world +x.
    const float angle = camera_->transform().eulerAngles().y * (-engine::Mathf::PI / 180.0f);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    inputDirection = {c * d.x - s * d.y, s * d.x + c * d.y};
    targetVelocity = engine::Vector3{inputDirection.x, 0, inputDirection.y} * speed;
    if (targetVelocity.magnitude() > kTurnMinSpeed) {
        const engine::Quaternion look =
            engine::Quaternion::LookRotation(targetVelocity, engine::Vector3::up());
        // A 0.02 s frame turns a fifth of the way; the cap stops a frame longer than 0.1 s from
        // overshooting.
        const float t = std::min(engine::Time::deltaTime() * kTurnRate, 1.0f);
        targetRotation = engine::Quaternion::Slerp(targetRotation, look, t).normalized();
    }
}

void JoystickController::OnFixedUpdate() {
    if (!active) return;
    engine::PhysicsBody& body = *body_;
    body.AddForce(targetVelocity, engine::ForceMode::Acceleration);
    body.transform().SetRotation(targetRotation);
}

}  // namespace game
