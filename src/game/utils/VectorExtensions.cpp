/*
 * Turns vectors with axis-angle quaternions and draws random points one component at a time.
 */
#include "game/utils/VectorExtensions.h"

#include "engine/core/Random.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

// The length is kept: 180 degrees takes (1, 0, 0) to about (-1, 0, 0).
Vector3 VectorExtensions::RotateAroundY(Vector3 v, float angle) {
    return Quaternion::AngleAxis(angle, Vector3::up()) * v;
}

Vector3 VectorExtensions::RotateAroundZ(Vector3 v, float angle) {
    return Quaternion::AngleAxis(angle, Vector3::forward()) * v;
}

Vector3 VectorExtensions::RandomTo(Vector3 from, Vector3 to) {
    // Drawn one after the other so a seeded run repeats.
    const float x = engine::Random::Range(from.x, to.x);
    // Equal ends fix a component: from.y and to.y both 2 give y = 2.
    const float y = engine::Random::Range(from.y, to.y);
    const float z = engine::Random::Range(from.z, to.z);
    return {x, y, z};
}

}  // namespace game
