/*
 * Simulates a point in world space that chases the place the rest pose would have under the
 * parent's current transform, then writes the result over the object's own transform. Position,
 * velocity and rotation carry over between frames, so enabling must capture the rest pose and
 * reset them before the first late update.
 */
#include "engine/animation/SecondaryMotionBone.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Stiff springs blow up under explicit steps as long as a frame; step them at least this finely.
constexpr float kMaxStep = 1.0f / 120.0f;
}  // namespace

Vector3 SecondaryMotionBone::RestWorldPosition() const {
    const Transform* parent = transform().parent();
    return parent ? parent->TransformPoint(restPosition_) : restPosition_;
}

Quaternion SecondaryMotionBone::RestWorldRotation() const {
    const Transform* parent = transform().parent();
    return parent ? parent->rotation() * restRotation_ : restRotation_;
}

void SecondaryMotionBone::OnEnable() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    ResetToRest();
}

void SecondaryMotionBone::OnDisable() {
    transform().SetLocalPosition(restPosition_);
    transform().SetLocalRotation(restRotation_);
    velocity_ = Vector3::zero();
}

void SecondaryMotionBone::ResetToRest() {
    transform().SetLocalPosition(restPosition_);
    transform().SetLocalRotation(restRotation_);
    position_ = RestWorldPosition();
    rotation_ = RestWorldRotation();
    velocity_ = Vector3::zero();
}

void SecondaryMotionBone::OnLateUpdate() {
    float dt = engine().time().deltaTime;
    if (dt <= 0) return;
    Vector3 target = RestWorldPosition();
    // A frame of 0.02 s gives ceil(2.4) = 3 steps of about 0.0067 s.
    int steps = static_cast<int>(std::ceil(dt / kMaxStep));
    float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        Vector3 accel = (target - position_) * stiffness - velocity_ * damping;
        // Velocity is updated first and the position uses the new value, which keeps the spring
        // steadier than the reverse order.
        velocity_ += accel * h;
        position_ += velocity_ * h;
    }
    Vector3 lag = position_ - target;
    if (maxOffset > 0 && lag.magnitude() > maxOffset) {
        Vector3 dir = lag.normalized();
        position_ = target + dir * maxOffset;
        // Only the outward part of the velocity is removed at the limit; sideways and returning
        // motion survive.
        float outward = Vector3::Dot(velocity_, dir);
        if (outward > 0) velocity_ -= dir * outward;
    }
    // The exponential makes the catch-up independent of frame rate: at rate 15, one 0.02 s frame
    // or two of 0.01 s both leave exp(-0.3), about 74%, of the angle to a still target.
    rotation_ =
        Quaternion::Slerp(rotation_, RestWorldRotation(), 1.0f - std::exp(-rotationFollow * dt));
    transform().SetPositionAndRotation(position_, rotation_);
}

}  // namespace engine
