#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds Renderer::WorldBounds(const Transform& t, const Bounds& local) {
    // Any transform of a box is held by the box around its eight transformed corners.
    Bounds out{t.TransformPoint(local.min), t.TransformPoint(local.min)};
    for (int i = 1; i < 8; ++i) {
        Vector3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                       (i & 4) ? local.max.z : local.min.z};
        out.Encapsulate(t.TransformPoint(corner));
    }
    return out;
}

}  // namespace engine
