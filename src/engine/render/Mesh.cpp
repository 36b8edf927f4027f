/*
 * Checks a complete set of mesh data, works out its bounding box and only then moves everything
 * into the members. Since each check that throws comes before the first move, a rejected call
 * leaves the old data and revision in place. The revision goes up last, once per accepted Set.
 */
#include "engine/render/Mesh.h"

#include <string>

#include "engine/core/Errors.h"

namespace engine {

void Mesh::Set(std::vector<Vector3> positions, std::vector<Vector3> normals,
               std::vector<uint32_t> indices, std::vector<SubMesh> subMeshes) {
    if (normals.size() != positions.size())
        throw ArgumentOutOfRangeError("Mesh: " + std::to_string(positions.size()) +
                                      " positions but " + std::to_string(normals.size()) +
                                      " normals");
    if (indices.size() % 3 != 0)
        throw ArgumentOutOfRangeError("Mesh: " + std::to_string(indices.size()) +
                                      " indices is not a whole number of triangles");
    for (uint32_t i : indices)
        if (i >= positions.size())
            throw ArgumentOutOfRangeError("Mesh: index " + std::to_string(i) + " past the " +
                                          std::to_string(positions.size()) + " vertices");
    // Runs after the index checks, so the default range is already whole triangles. An empty mesh
    // still gets one sub-mesh, {0, 0}.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    // The sum is made in 64 bits: in 32 bits, 4294967295 + 3 would wrap to 2 and pass as in range.
    for (const SubMesh& s : subMeshes)
        if (s.indexCount % 3 != 0 ||
            static_cast<uint64_t>(s.firstIndex) + s.indexCount > indices.size())
            throw ArgumentOutOfRangeError(
                "Mesh: sub-mesh of indices " + std::to_string(s.firstIndex) + " + " +
                std::to_string(s.indexCount) + " is not whole triangles within the " +
                std::to_string(indices.size()) + " indices");

    Bounds box{};
    if (!positions.empty()) {
        // Starts from a real vertex, as a box grown from the origin would take in the origin too.
        box = {positions.front(), positions.front()};
        for (const Vector3& p : positions) box.Encapsulate(p);
    }
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    indices_ = std::move(indices);
    subMeshes_ = std::move(subMeshes);
    bounds_ = box;
    ++revision_;
}

}  // namespace engine
