// Box and sphere colliders: their world shapes, and registration with the physics system.
#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// Exact on purpose of caching: the smallest change must count as different, and a NaN never
// matches, so it forces a rebuild.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace

void Collider::OnEnable() {
    PhysicsSystem::Of(engine()).Register(*this);
}

void Collider::OnDisable() {
    if (auto* s = engine().GetSystem<PhysicsSystem>()) s->Unregister(*this);
}

const Collider::KeptShape& Collider::keptShape() {
    const uint64_t version = transform().placementVersion();
    const Vector3 extent = localExtent();
    // `center` and the extent are compared by value because they can be assigned without the
    // transform's version changing.
    if (version != kept_.placementVersion || !Same(center, kept_.center) ||
        !Same(extent, kept_.extent)) {
        kept_.shape = worldShape();
        kept_.box = kept_.shape.bounds();
        kept_.placementVersion = version;
        kept_.center = center;
        kept_.extent = extent;
    }
    return kept_;
}

PhysicsBody* Collider::attachedBody() const {
    // While registered the cached answer stands, even when it is nullptr. Otherwise the walk
    // starts at this object and passes over disabled bodies, so an enabled one higher up can still
    // be found.
    if (slot_ != kNotRegistered) return body_;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* b = o->GetComponent<PhysicsBody>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

std::optional<RaycastHit> Collider::Raycast(Vector3 origin, Vector3 direction,
                                            float maxDistance) const {
    Vector3 dir = direction.normalized();
    // A zero direction has no unit form and hits nothing. With `dir` unit, distances along the ray
    // are in world units.
    if (dir.sqrMagnitude() == 0) return std::nullopt;
    auto hit = geometry::Raycast(worldShape(), origin, dir, maxDistance);
    if (!hit) return std::nullopt;
    return RaycastHit{origin + dir * hit->distance, hit->normal, hit->distance,
                      const_cast<Collider*>(this)};
}

ColliderShape BoxCollider::worldShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = transform().TransformPoint(center);
    s.rotation = transform().rotation();
    // Mirrored scales or negative sizes still give positive half extents: size 2 at scale -3 gives
    // 3.
    s.halfExtents = Abs(Vector3::Scale(size, transform().lossyScale())) * 0.5f;
    return s;
}

ColliderShape SphereCollider::worldShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = transform().TransformPoint(center);
    Vector3 scale = Abs(transform().lossyScale());
    // Radius 0.5 under a scale of (1, -4, 2) becomes 2.
    s.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace engine
