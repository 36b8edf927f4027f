// Scene queries and world settings for game code: ray casts against the colliders of the running
// engine, and gravity. Everything here goes through that engine's PhysicsSystem.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class SceneObject;

// Whether a query sees trigger volumes.
enum class TriggerQuery : uint8_t { Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // unit, the surface normal at the point (facing the ray's origin side)
    float distance = 0;
    Collider* collider = nullptr;

    SceneObject& object() const;
};

class Physics {
public:
    // A layer mask has one bit per SceneObject::layer (0..31).
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t LayerBit(int layer) {
        return layer >= 0 && layer < 32 ? 1u << layer : 0u;
    }

    // The nearest collider hit by the ray within maxDistance, among enabled colliders on active
    // objects whose layer is in `layerMask`. The direction need not be unit; a zero direction
    // hits nothing. A ray starting inside a volume does not hit that volume. Colliders are taken
    // where their transforms are now, not where the last physics step left them.
    [[nodiscard]] static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
        uint32_t layerMask = AllLayers, TriggerQuery triggers = TriggerQuery::Collide);
    // Every hit along the ray (one per collider), nearest first.
    [[nodiscard]] static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
        uint32_t layerMask = AllLayers, TriggerQuery triggers = TriggerQuery::Collide);

    // World gravity applied to bodies with useGravity; (0, -9.81, 0) by default.
    [[nodiscard]] static Vector3 gravity();
    static void SetGravity(Vector3 g);
};

}  // namespace engine
