/*
 * Keeps one set of GPU buffers per mesh and refreshes it on demand. Get finds or creates the entry
 * and calls Upload when the mesh's revision differs from the stored one; Release drops entries
 * whose mesh has expired. Entries hold weak references, so they do not keep a mesh alive.
 */
#include "app/render/MeshBuffers.h"

#include <algorithm>
#include <cstddef>

namespace app {

namespace {
void Free(MeshBuffers::Entry& e) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ibo);
}

bool SameOwner(const std::weak_ptr<const engine::Mesh>& a,
               const std::shared_ptr<const engine::Mesh>& b) {
    // Compares ownership, not addresses, so a new mesh placed at a dead mesh's address does not
    // match the old entry.
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

void SetUpMeshVertexLayout(GLuint lastInstanceAttribute) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    for (GLuint a = 2; a <= lastInstanceAttribute; ++a) {
        glEnableVertexAttribArray(a);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
}

MeshBuffers::~MeshBuffers() {
    for (auto& e : entries_) Free(*e);
}

// `mesh` must not be null, as it is dereferenced for its revision.
const MeshBuffers::Entry& MeshBuffers::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    for (auto& e : entries_)
        if (SameOwner(e->source, mesh)) {
            if (e->revision != mesh->revision()) Upload(*e, *mesh);
            return *e;
        }
    auto entry = std::make_unique<Entry>();
    entry->source = mesh;
    glGenVertexArrays(1, &entry->vao);
    glGenBuffers(1, &entry->vbo);
    glGenBuffers(1, &entry->ibo);
    glBindVertexArray(entry->vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry->vbo);
    SetUpMeshVertexLayout(lastInstance_);
    // The vertex array records the index buffer binding, so this must happen while it is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry->ibo);
    glBindVertexArray(0);
    Upload(*entry, *mesh);
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

void MeshBuffers::Upload(Entry& e, const engine::Mesh& mesh) {
    vertices_.clear();
    for (size_t i = 0; i < mesh.vertexCount(); ++i)
        vertices_.push_back({mesh.positions()[i], mesh.normals()[i]});
    // Binding the vertex array also brings back its index buffer, which the
    // GL_ELEMENT_ARRAY_BUFFER upload below relies on.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(MeshVertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.subMeshes = mesh.subMeshes();
    e.revision = mesh.revision();
}

void MeshBuffers::Release() {
    // The predicate frees GL objects as it goes; remove_if calls it exactly once per entry, so
    // nothing is freed twice.
    auto gone = std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) {
        if (!e->source.expired()) return false;
        Free(*e);
        return true;
    });
    entries_.erase(gone, entries_.end());
}

}  // namespace app
