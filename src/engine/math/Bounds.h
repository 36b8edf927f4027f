// An axis-aligned box in world space, given by its two corners: what renderers report as the
// space they cover, and what colliders report to the physics broad phase.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 min;
    Vector3 max;

    static Bounds FromCenterSize(Vector3 center, Vector3 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    // Faces included.
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    // Touching faces count.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    // Grows the box just enough to hold the point (or the other box).
    void Encapsulate(Vector3 p) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    void Encapsulate(const Bounds& o) {
        min = Vector3::Min(min, o.min);
        max = Vector3::Max(max, o.max);
    }
    bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
};

}  // namespace engine
