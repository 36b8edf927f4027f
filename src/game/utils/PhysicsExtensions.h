// Physics helpers: a body's velocity along its own axes, and the nearest of a set of ray hits.
#pragma once

#include <span>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"

namespace game {

class PhysicsExtensions {
public:
    PhysicsExtensions() = delete;

    // Speeds at or below this read as standing still.
    static constexpr float kStillSpeed = 0.00001f;

    // The body's world velocity along the body's own axes (turned only, never scaled), with its
    // world speed kept; zero when the speed is kStillSpeed or less.
    [[nodiscard]] static engine::Vector3 LocalVelocity(const engine::PhysicsBody& body);
    // The same for any world velocity measured on `transform`.
    [[nodiscard]] static engine::Vector3 LocalVelocity(const engine::Transform& transform,
                                                       engine::Vector3 worldVelocity);

    // The hit whose point lies nearest `fromPosition` (of equal ones, any) into `hit`, and true;
    // with no hits, `hit` is an empty record and false.
    static bool GetNearestHit(std::span<const engine::RaycastHit> hits,
                              engine::Vector3 fromPosition, engine::RaycastHit& hit);
};

}  // namespace game
