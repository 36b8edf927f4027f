/*
 * Tests for tagged ground with a single ray along the foot point's own down axis.
 */
#include "game/run/GroundChecker.h"

#include "engine/physics/Collider.h"

namespace game {

bool GroundChecker::IsGrounded() const {
    const engine::Transform& point = groundCheckPoint->transform();
    const engine::Vector3 up = point.up();
    // With the default values the ray reaches 0.4 below the foot point.
    const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(
        point.position() + up * groundCheckFootHeight, -up, groundCheckDistance, groundCheckMask,
        engine::TriggerQuery::Ignore);
    return hit && hit->object().CompareTag(groundTag);
}

}  // namespace game
