// A triangle mesh built at run time (a level's road, its ground): positions, normals, triangles,
// and sub-meshes that a MeshRenderer draws with one material each (its sharedMaterials by
// index, the last one again for any sub-mesh past them).
//
// Triangles wind counter-clockwise on screen, seen from the side their normals face through the
// engine's left-handed camera: the right-handed cross product (b - a) x (c - a) points away from
// the normal. The renderer culls the back faces.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {

class Mesh {
public:
    // A run of `indexCount` triangle indices starting at `firstIndex`.
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;

    // Replaces the whole mesh. Positions and normals go in pairs; indices three per triangle, each
    // naming a vertex; sub-meshes lie within the indices in whole triangles. No sub-meshes: one
    // covers every index. Throws ArgumentOutOfRangeError (leaving the mesh as it was) otherwise.
    void Set(std::vector<Vector3> positions, std::vector<Vector3> normals,
             std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes = {});

    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    size_t vertexCount() const { return positions_.size(); }

    // The box around every vertex, in the mesh's own space (a point at the origin when empty).
    const Bounds& bounds() const { return bounds_; }
    // Changes with every Set, so a renderer knows when to upload again.
    uint64_t revision() const { return revision_; }

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_{};
    uint64_t revision_ = 0;
};

}  // namespace engine
