// Draws a built-in primitive shape, a named mesh, or a mesh built at run time, with the renderer's
// own material instances.
//
// Materials: `sharedMaterials` are the authored assets the renderer starts from. The first call
// to material() or materials() copies each of them into an instance owned by this renderer (an
// empty slot gives a default white material, and a renderer without any gets one default), so
// changing an instance never touches the asset nor any other renderer using it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// The built-in shapes, all centred on the object's origin: a unit cube, a sphere of diameter 1,
// a capsule and a cylinder of diameter 1 and height 2 along y, a 10 x 10 plane in x-z facing +y,
// and a 1 x 1 quad in x-y facing -z (towards a camera that looks along +z).
enum class PrimitiveType : uint8_t { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType shape) : primitive(shape) {}

    PrimitiveType primitive = PrimitiveType::Cube;
    // A named mesh from the content; when set it is drawn instead of the primitive.
    std::string mesh;
    // The named mesh's box in its own space (the content loader sets it; a unit cube otherwise).
    Bounds meshBounds{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // A mesh built at run time; when set it is drawn instead of the primitive or the named mesh,
    // each sub-mesh with the material of its index.
    std::shared_ptr<const Mesh> geometry;

    // Assigning replaces the instances: they are copied again from the new assets on next access.
    void SetSharedMaterial(MaterialAsset* asset) {
        SetSharedMaterials({Ref<MaterialAsset>(asset)});
    }
    void SetSharedMaterials(std::vector<Ref<MaterialAsset>> assets);
    const std::vector<Ref<MaterialAsset>>& sharedMaterials() const { return shared_; }

    // This renderer's first material instance (never absent).
    Material& material() { return Instances().front(); }
    const Material& material() const { return Instances().front(); }
    // All of this renderer's material instances, one per shared slot (at least one).
    std::vector<Material>& materials() { return Instances(); }
    const std::vector<Material>& materials() const { return Instances(); }

    // The local box of the primitive (or of the named mesh, or of the run-time mesh).
    [[nodiscard]] Bounds localBounds() const;
    [[nodiscard]] Bounds bounds() const override;

    [[nodiscard]] static Bounds PrimitiveBounds(PrimitiveType shape);

    // Joining and leaving the render registry (RenderSystem).
    void OnEnable() final;
    void OnDisable() final;

private:
    std::vector<Material>& Instances() const;

    std::vector<Ref<MaterialAsset>> shared_;
    // Made lazily, also from const access, since reading a material is what instantiates it.
    mutable std::vector<Material> instances_;
    mutable bool instanced_ = false;
};

}  // namespace engine
