// A half-line from an origin along a unit direction, as a camera casts it through a screen point.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();  // unit

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
