/*
 * Keeps enabled sprites in the render registry and computes their world boxes.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Sprite);
}
void SpriteRenderer::OnDisable() {
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

Bounds SpriteRenderer::bounds() const {
    // The quad is centred and flat: size (2, 1) spans (-1, -0.5, 0) to (1, 0.5, 0) locally.
    const Vector3 half{size.x * 0.5f, size.y * 0.5f, 0.0f};
    return WorldBounds(transform(), {-half, half});
}

}  // namespace engine
