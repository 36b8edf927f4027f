// Collision volumes: the Collider base and its box and sphere kinds, the world-space shape they
// describe and the axis-aligned bounds around it. A collider takes part in physics while it is
// enabled on an active object; it registers with the engine's PhysicsSystem on enable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/SlotList.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsBody;
class PhysicsSystem;
struct RaycastHit;

// A collider's volume placed in the world: an oriented box or a sphere.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 center;
    Quaternion rotation;  // boxes only
    Vector3 halfExtents;  // boxes only, already scaled
    float radius = 0;     // spheres only, already scaled

    Bounds bounds() const;
};

class Collider : public Component {
public:
    // A trigger reports overlaps (OnTriggerEnter/Exit) and never pushes anything.
    bool isTrigger = false;
    // The volume's centre in the object's local space.
    Vector3 center;
    // Contact response against dynamic bodies: the pair uses the average of both colliders'
    // values. friction 0 slides freely; bounciness 0 stops dead, 1 keeps all of the speed.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The volume in world space, from the object's current position, rotation and lossy scale.
    [[nodiscard]] virtual ColliderShape worldShape() const = 0;
    // The world axis-aligned box around the volume.
    [[nodiscard]] Bounds bounds() const { return worldShape().bounds(); }
    // The nearest enabled body on this object or an ancestor, or nullptr (a static collider).
    [[nodiscard]] PhysicsBody* attachedBody() const;
    // A ray against this collider alone. A ray starting inside the volume does not hit it.
    [[nodiscard]] std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                                    float maxDistance) const;

    // Registration with the physics system; derived colliders don't hook these.
    void OnEnable() final;
    void OnDisable() final;

protected:
    // The volume's own size in local units (a box's size, a sphere's radius in x): with the
    // transform and `center`, what the world shape is made from.
    [[nodiscard]] virtual Vector3 localExtent() const = 0;

private:
    friend class PhysicsSystem;
    // The world shape and its box, taken again only when the transform has moved or the
    // collider's own values changed since they were last taken.
    struct KeptShape {
        ColliderShape shape;
        Bounds box;
        uint64_t placementVersion = 0;  // 0: nothing kept yet
        Vector3 center, extent;
    };
    const KeptShape& keptShape();
    KeptShape kept_;
    static constexpr size_t kNotRegistered = kNoSlot;
    size_t slot_ = kNotRegistered;  // index in the system's collider list
    uint64_t serial_ = 0;           // new on each registration; orders contact pairs
    PhysicsBody* body_ = nullptr;   // cached attached body while registered
};

// A box of `size` (local units) around `center`, turned and scaled with its object.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    [[nodiscard]] ColliderShape worldShape() const override;

protected:
    [[nodiscard]] Vector3 localExtent() const override { return size; }
};

// A sphere of `radius` (local units) around `center`; scaled by the largest axis of the object's
// lossy scale, so it stays a sphere under non-uniform scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    [[nodiscard]] ColliderShape worldShape() const override;

protected:
    [[nodiscard]] Vector3 localExtent() const override { return {radius, 0, 0}; }
};

}  // namespace engine
