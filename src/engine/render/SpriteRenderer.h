// Draws a sprite (by name) on a quad in the object's x-y plane, tinted by a colour. Sizes are in
// world units before the object's scale.
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color = Color::white();
    Vector2 size = Vector2::one();
    // Mirror the image along the object's x or y axis (the quad itself stays where it is).
    bool flipX = false;
    bool flipY = false;
    // Sprites with a higher order draw over the ones with a lower order.
    int sortingOrder = 0;

    [[nodiscard]] Bounds bounds() const override;

    // Joining and leaving the render registry (RenderSystem).
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine
