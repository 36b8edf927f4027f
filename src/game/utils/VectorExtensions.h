// Vector helpers: turns about the world axes and random points in a box.
#pragma once

#include "engine/math/Math.h"

namespace game {

class VectorExtensions {
public:
    VectorExtensions() = delete;

    // `v` turned by `angle` degrees about the world Y (or Z) axis.
    [[nodiscard]] static engine::Vector3 RotateAroundY(engine::Vector3 v, float angle);
    [[nodiscard]] static engine::Vector3 RotateAroundZ(engine::Vector3 v, float angle);
    // Each component drawn from the engine's random source between the matching components of
    // `from` and `to`, both ends included.
    [[nodiscard]] static engine::Vector3 RandomTo(engine::Vector3 from, engine::Vector3 to);
};

}  // namespace game
