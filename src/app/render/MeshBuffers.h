// The GPU copies of the run-time meshes (engine::Mesh) the scene renderer draws: uploaded the
// first time a mesh is drawn, again only when its revision changes, and freed once no renderer
// holds the mesh any more. Needs the renderer's OpenGL ES 3.0 context current.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/render/Gl.h"
#include "app/render/PrimitiveMesh.h"
#include "engine/render/Mesh.h"

namespace app {

// Sets up the bound vertex array for MeshVertex data in the bound array buffer: attributes 0
// (position) and 1 (normal), and 2 to `lastInstanceAttribute` as per-instance attributes whose
// pointers each draw sets. Shared by the built-in shapes and the run-time meshes.
void SetUpMeshVertexLayout(GLuint lastInstanceAttribute);

class MeshBuffers {
public:
    struct Entry {
        std::weak_ptr<const engine::Mesh> source;
        uint64_t revision = 0;
        // Vertex attributes 0 (position) and 1 (normal) from the mesh; 2 to `lastInstanceAttribute`
        // enabled as per-instance attributes whose pointers the draw sets.
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<engine::Mesh::SubMesh> subMeshes;
    };

    explicit MeshBuffers(GLuint lastInstanceAttribute) : lastInstance_(lastInstanceAttribute) {}
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // The buffers holding `mesh` as it is now. The entry stays put until Release drops it.
    const Entry& Get(const std::shared_ptr<const engine::Mesh>& mesh);
    // Frees the buffers of meshes that are gone.
    void Release();
    size_t size() const { return entries_.size(); }

private:
    void Upload(Entry& entry, const engine::Mesh& mesh);

    GLuint lastInstance_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<MeshVertex> vertices_;  // reused for each upload
};

}  // namespace app
