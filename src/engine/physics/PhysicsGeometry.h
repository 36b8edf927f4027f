// Narrow-phase geometry shared by the physics step and the ray casts: contacts between pairs of
// collider shapes and rays against a single shape. Plain functions on ColliderShape values.
#pragma once

#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine::geometry {

struct ShapeContact {
    Vector3 normal;   // unit; moving `a` along it by `depth` separates the shapes
    Vector3 point;    // a world point of the contact region
    float depth = 0;  // penetration; negative for a gap
};

// The contact between two shapes, when they are closer than `margin` (penetrating or not).
[[nodiscard]] std::optional<ShapeContact> Contact(const ColliderShape& a, const ColliderShape& b,
                                                  float margin);

// Whether the volumes overlap (touching faces do not). Cheaper than Contact: it stops at the
// first separating axis and computes no contact.
[[nodiscard]] bool Overlap(const ColliderShape& a, const ColliderShape& b);

struct RayShapeHit {
    float distance = 0;
    Vector3 normal;
};

// First entry of the ray into the shape within maxDistance; `direction` must be unit. A ray
// starting inside the shape reports nothing.
[[nodiscard]] std::optional<RayShapeHit> Raycast(const ColliderShape& shape, Vector3 origin,
                                                 Vector3 direction, float maxDistance);

// Whether the ray meets the box [min, max] within maxDistance (the cheap rejection test).
[[nodiscard]] bool RayHitsBounds(const Bounds& b, Vector3 origin, Vector3 direction,
                                 float maxDistance);

}  // namespace engine::geometry
