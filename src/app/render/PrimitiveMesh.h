// The built-in shapes as triangle meshes (positions and normals), generated in code to match the
// sizes MeshRenderer documents. Triangles wind counter-clockwise as seen from the side their
// normals face, on screen through the engine's left-handed camera, so back faces can be culled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace app {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
};

struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle

    [[nodiscard]] static PrimitiveMesh Build(engine::PrimitiveType shape);
};

}  // namespace app
