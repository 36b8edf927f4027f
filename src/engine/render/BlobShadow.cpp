/*
 * Works out, afresh from the object's transform on each call, where its ground shadow lies, how
 * far it reaches each way and the flat world box around it.
 */
#include "engine/render/BlobShadow.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void BlobShadow::OnEnable() {
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Shadow);
}
void BlobShadow::OnDisable() {
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

Vector3 BlobShadow::groundPoint() const {
    Vector3 p = transform().position();
    p.y -= groundOffset;
    return p;
}

void BlobShadow::Axes(Vector3& across, Vector3& along) const {
    const Transform& t = transform();
    // The heading seen from above; an object looking straight up or down keeps the world's.
    Vector3 forward = t.forward();
    forward.y = 0;
    forward = forward.sqrMagnitude() > 1e-8f ? forward.normalized() : Vector3::forward();
    // Forward turned a quarter turn about y: (0, 0, 1) gives (1, 0, 0). It needs no normalizing,
    // since forward is already flat and of unit length.
    const Vector3 right{forward.z, 0, -forward.x};
    const Vector3 scale = t.lossyScale();
    across = right * (radius * stretch.x * std::fabs(scale.x));
    along = forward * (radius * stretch.y * std::fabs(scale.z));
}

Bounds BlobShadow::bounds() const {
    Vector3 across, along;
    Axes(across, along);
    const Vector3 centre = groundPoint();
    // Adding both axes' absolute parts covers the corners at any heading: two axes of length 1
    // turned 45 degrees give 0.71 + 0.71 = 1.41 on x and z.
    const Vector3 half{std::fabs(across.x) + std::fabs(along.x), 0,
                       std::fabs(across.z) + std::fabs(along.z)};
    return {centre - half, centre + half};
}

}  // namespace engine
