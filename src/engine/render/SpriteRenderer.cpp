#include "engine/render/SpriteRenderer.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
    const Vector3 half{size.x * 0.5f, size.y * 0.5f, 0.0f};
    return WorldBounds(transform(), {-half, half});
}

}  // namespace engine
