// A rigid body: gives its object a velocity and a spin that the physics step integrates, gravity,
// and a response when its colliders (on this object or its children) touch static ones.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SlotList.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsSystem;

enum class ForceMode : uint8_t {
    Force,           // mass-dependent, spread over the next step (newtons)
    Acceleration,    // mass-independent, spread over the next step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// A dynamic body (not kinematic) is moved by the physics step: its object's position by
// `velocity` and its rotation by `angularVelocity`. A kinematic body is moved by game code; for
// dynamic bodies it is an obstacle like a static collider, and it still makes its colliders
// count as moving for triggers. Dynamic bodies collide with static and kinematic colliders and
// with each other, except bodies a BallJoint joins. The body moves its own object, in world space.
class PhysicsBody : public Component {
public:
    Vector3 velocity;         // world units per second
    Vector3 angularVelocity;  // world axis times radians per second
    float mass = 1.0f;        // values below 1e-6 are treated as 1e-6
    float drag = 0.0f;        // velocity loses drag * dt of itself per step (roughly)
    float angularDrag = 0.05f;
    float maxAngularVelocity = 50.0f;  // radians per second
    bool useGravity = true;
    bool isKinematic = false;
    // Off: the body's colliders take part in no contacts or triggers (ray casts still see them).
    bool detectCollisions = true;

    // Kinematic bodies ignore forces and torques.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // An Impulse or Force torque is divided by the inertia tensor (about the object's own axes).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Principal moments of inertia about the object's own axes. Unless set, derived from the
    // mass and the first collider on the object (solid box or sphere); a unit sphere without one.
    [[nodiscard]] Vector3 inertiaTensor() const;
    // A zero vector goes back to the derived tensor.
    void SetInertiaTensor(Vector3 tensor) { inertiaOverride_ = tensor; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsSystem;
    [[nodiscard]] float safeMass() const { return mass > 1e-6f ? mass : 1e-6f; }
    // World-space angular velocity change for a world torque impulse.
    [[nodiscard]] Vector3 InverseInertiaTimes(Vector3 worldTorque) const;

    static constexpr size_t kNotRegistered = kNoSlot;
    Vector3 inertiaOverride_;
    Vector3 pendingAcceleration_;  // from Force/Acceleration, applied by the next step
    Vector3 pendingAngularAcceleration_;
    Vector3 stepInverseInertia_;  // per own axis; taken as each step integrates the body
    size_t slot_ = kNotRegistered;
    int solverIndex_ = -1;  // in the joint solver's scratch, during a step
};

}  // namespace engine
