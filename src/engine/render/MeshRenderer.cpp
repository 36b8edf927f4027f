/*
 * Registers the renderer for drawing while it is enabled, and makes its own materials from the
 * shared assets on first access. SetSharedMaterials drops those copies, and the next call to
 * Instances builds them again. Bounds come from whichever shape is in use, then go through the
 * transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::OnEnable() {
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Mesh);
}
void MeshRenderer::OnDisable() {
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

void MeshRenderer::SetSharedMaterials(std::vector<Ref<MaterialAsset>> assets) {
    shared_ = std::move(assets);
    // References handed out earlier by material() or materials() end here.
    instances_.clear();
    instanced_ = false;
}

std::vector<Material>& MeshRenderer::Instances() const {
    if (!instanced_) {
        instances_.clear();
        instances_.reserve(shared_.size());
        for (const auto& asset : shared_)
            instances_.push_back(asset ? asset->Instantiate() : Material());
        // Keeps the list from being empty, which material() needs to call front().
        if (instances_.empty()) instances_.emplace_back();
        instanced_ = true;
    }
    return instances_;
}

Bounds MeshRenderer::PrimitiveBounds(PrimitiveType shape) {
    switch (shape) {
        case PrimitiveType::Cube:
        case PrimitiveType::Sphere:
            return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            return {{-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
        case PrimitiveType::Plane:
            return {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}};
        case PrimitiveType::Quad:
            return {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    }
    return {};
}

// Follows the drawing priority: geometry first, then the named mesh, then the primitive.
Bounds MeshRenderer::localBounds() const {
    if (geometry) return geometry->bounds();
    return mesh.empty() ? PrimitiveBounds(primitive) : meshBounds;
}

Bounds MeshRenderer::bounds() const {
    return WorldBounds(transform(), localBounds());
}

}  // namespace engine
