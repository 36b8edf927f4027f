// The record handed to OnCollisionEnter: what was hit, where, and how fast the two met.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;
class PhysicsBody;
class SceneObject;

// Pointers are valid for the duration of the callback; keep a Ref<Collider> to hold on longer.
struct Collision {
    Collider* collider = nullptr;  // the other object's collider
    PhysicsBody* body = nullptr;   // the other collider's body; nullptr for a static collider
    Vector3 point;                 // a world point of the contact
    Vector3 normal;                // unit, pointing from the other collider towards the receiver
    // Velocity of the other object relative to the receiver's, as they met (before the response).
    Vector3 relativeVelocity;

    SceneObject& object() const;  // the other collider's object
};

}  // namespace engine
