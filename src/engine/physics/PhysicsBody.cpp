// Rigid body forces and torques, and the inertia they are divided by.
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void PhysicsBody::OnEnable() {
    PhysicsSystem::Of(engine()).Register(*this);
}

void PhysicsBody::OnDisable() {
    if (auto* s = engine().GetSystem<PhysicsSystem>()) s->Unregister(*this);
}

// With mass 2, a force of 10 adds 5 to the pending acceleration as Force, or 5 to the velocity as
// Impulse; VelocityChange adds the full 10.
void PhysicsBody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / safeMass();
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / safeMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void PhysicsBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            // Converted with the rotation and inertia of this moment; turning the object before
            // the next step does not change what is already pending.
            pendingAngularAcceleration_ += InverseInertiaTimes(torque);
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity += InverseInertiaTimes(torque);
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

Vector3 PhysicsBody::inertiaTensor() const {
    // A set tensor is used as it is, without regard to mass or scale.
    if (inertiaOverride_.sqrMagnitude() > 0) return inertiaOverride_;
    float m = safeMass();
    Vector3 scale = transform().lossyScale();
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The box is looked up first, so it decides the tensor when the object also has a sphere.
    if (auto* box = GetComponent<BoxCollider>()) {
        Vector3 s = Vector3::Scale(box->size, scale);
        float x2 = s.x * s.x, y2 = s.y * s.y, z2 = s.z * s.z;
        // Mass 12 and a scaled size of (1, 2, 3) give (13, 10, 5): the spin is easiest about the
        // longest side.
        return Vector3{y2 + z2, x2 + z2, x2 + y2} * (m / 12.0f);
    }
    // Without either collider this radius stays unscaled, giving 0.1 times the mass on each axis.
    float r = 0.5f;
    if (auto* sphere = GetComponent<SphereCollider>())
        r = std::fabs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
    float i = 0.4f * m * r * r;
    return {i, i, i};
}

Vector3 PhysicsBody::InverseInertiaTimes(Vector3 worldTorque) const {
    Quaternion rot = transform().rotation();
    // The tensor is per own axis, so the torque is turned into local space, divided there and
    // turned back.
    Vector3 local = Quaternion::Inverse(rot) * worldTorque;
    Vector3 inertia = inertiaTensor();
    // An axis with almost no inertia, as when the collider is scaled to nothing, gets no spin
    // instead of a huge or infinite one.
    auto divide = [](float t, float i) { return i > 1e-9f ? t / i : 0.0f; };
    return rot * Vector3{divide(local.x, inertia.x), divide(local.y, inertia.y),
                         divide(local.z, inertia.z)};
}

}  // namespace engine
