#include "game/utils/PhysicsExtensions.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace game {

using engine::Vector3;

Vector3 PhysicsExtensions::LocalVelocity(const engine::PhysicsBody& body) {
    return LocalVelocity(body.object().transform(), body.velocity);
}

Vector3 PhysicsExtensions::LocalVelocity(const engine::Transform& transform,
                                         Vector3 worldVelocity) {
    const float speed = worldVelocity.magnitude();
    if (speed <= kStillSpeed) return Vector3::zero();
    // A direction turned by a pure rotation keeps its length; normalising again guards the
    // rounding of long chains of parents.
    return transform.InverseTransformDirection(worldVelocity / speed).normalized() * speed;
}

bool PhysicsExtensions::GetNearestHit(std::span<const engine::RaycastHit> hits,
                                      Vector3 fromPosition, engine::RaycastHit& hit) {
    if (hits.empty()) {
        hit = engine::RaycastHit{};
        return false;
    }
    // Only the nearest is wanted: no sorted copy of the list is needed.
    hit =
        *std::min_element(hits.begin(), hits.end(),
                          [fromPosition](const engine::RaycastHit& a, const engine::RaycastHit& b) {
                              return (a.point - fromPosition).sqrMagnitude() <
                                     (b.point - fromPosition).sqrMagnitude();
                          });
    return true;
}

}  // namespace game
