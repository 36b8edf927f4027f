/*
 * Turns the velocity of the chosen source into two normalised targets each frame and eases the
 * animator's forward and side floats toward them. The animator itself holds the smoothed values:
 * every step reads the parameter back, so a change of animator has to copy them. The two parameter
 * ids are hashed in OnCreate, which must run before OnUpdate or SetAnimator uses them.
 */
#include "game/run/CharacterAnimations.h"

#include "engine/core/Time.h"
#include "game/utils/PhysicsExtensions.h"

namespace game {

namespace {

constexpr int kAttack = engine::Animator::StringToHash("Attack");
constexpr int kWin = engine::Animator::StringToHash("Win");
constexpr int kIsDead = engine::Animator::StringToHash("IsDead");
constexpr int kIsDancing = engine::Animator::StringToHash("IsDancing");
constexpr int kGrounded = engine::Animator::StringToHash("Grounded");
constexpr int kEmotion = engine::Animator::StringToHash("Emotion");

// The share of the gap one critically damped step closes when its smoothing time is the frame
// itself and it starts at rest: the step's decay at omega x dt = 2 is 1 / (1 + 2 + 0.48 x 4 +
// 0.235 x 8) = 5/34, and 1 - 3 x 5/34 = 19/34 of the gap is closed.
constexpr float kStepShare = 19.0f / 34.0f;

}  // namespace

// The gap is capped before the share is taken, so damping limits the speed, not the value reached.
// With damping 2 and dt 0.02 the cap is 0.04: from 0 toward 1 the step is 0.04 x 19/34, about
// 0.022, while from 0.99 the gap of 0.01 is under the cap and the step is about 0.006.
float CharacterAnimations::Smooth(float current, float target, float damping, float dt) {
    const float maxChange = damping * dt;
    return current + kStepShare * engine::Mathf::Clamp(target - current, -maxChange, maxChange);
}

// The test keeps a maximum of 0 out of the division. With a maximum of 10, z = 5 gives 0.5 and z =
// -3 gives 0.
float CharacterAnimations::ForwardTarget(engine::Vector3 localVelocity) const {
    return maxForwardSpeed > 0 ? engine::Mathf::Clamp01(localVelocity.z / maxForwardSpeed) : 0;
}

// Side keeps its sign, unlike forward: with a maximum of 5, x = -2.5 gives -0.5 and x = 8 gives 1.
float CharacterAnimations::SideTarget(engine::Vector3 localVelocity) const {
    return maxSideSpeed > 0 ? engine::Mathf::Clamp(localVelocity.x / maxSideSpeed, -1.0f, 1.0f) : 0;
}

engine::Vector3 CharacterAnimations::LocalVelocity() const {
    // Only the reference of the selected mode is read, so the other one may stay empty.
    switch (velocityMode) {
        case VelocityMode::Transform:
            return transformVelocity->localVelocity;
        case VelocityMode::PhysicsBody:
            return PhysicsExtensions::LocalVelocity(*body);
        case VelocityMode::Custom:
            return customLocalVelocity;
    }
    return engine::Vector3::zero();
}

void CharacterAnimations::Attack() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(kAttack);
}

void CharacterAnimations::SetWin(bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(kWin, value);
}

void CharacterAnimations::SetDead(bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(kIsDead, value);
}

void CharacterAnimations::SetDancing(bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(kIsDancing, value);
}

void CharacterAnimations::SetGrounded(bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(kGrounded, value);
}

void CharacterAnimations::SetAnimator(engine::Ref<engine::Animator> a) {
    // With no current animator there is nothing to copy and `a` is stored as it is, even when
    // empty. Only the copy needs `a` to be set. A pending Attack trigger is not carried over.
    if (const engine::Animator* current = animator.get()) {
        engine::Animator& next = *a;
        next.SetBool(kWin, current->GetBool(kWin));
        next.SetBool(kIsDead, current->GetBool(kIsDead));
        next.SetBool(kGrounded, current->GetBool(kGrounded));
        next.SetBool(kIsDancing, current->GetBool(kIsDancing));
        next.SetInteger(kEmotion, current->GetInteger(kEmotion));
        next.SetFloat(forwardId_, current->GetFloat(forwardId_));
        next.SetFloat(sideId_, current->GetFloat(sideId_));
    }
    animator = a;
}

// A parameter name changed after this has no effect until it runs again.
void CharacterAnimations::OnCreate() {
    forwardId_ = engine::Animator::StringToHash(forwardSpeedParameter);
    sideId_ = engine::Animator::StringToHash(sideSpeedParameter);
}

void CharacterAnimations::OnUpdate() {
    engine::Animator* a = animator.get();
    if (!a) return;
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    const engine::Vector3 v = LocalVelocity();
    a->SetFloat(forwardId_,
                Smooth(a->GetFloat(forwardId_), ForwardTarget(v), forwardSpeedDamping, dt));
    a->SetFloat(sideId_, Smooth(a->GetFloat(sideId_), SideTarget(v), sideSpeedDamping, dt));
}

}  // namespace game
