// Base of the components that draw something in the 3D view (meshes, sprites). A renderer draws
// while it is enabled on an active object; the render pass reads it and never changes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

namespace engine {

class Renderer : public Component {
public:
    // The world-space box around what it draws, under the object's current transform.
    [[nodiscard]] virtual Bounds bounds() const = 0;
    // Enabled, on an active object.
    [[nodiscard]] bool isVisible() const { return isActiveAndEnabled(); }

protected:
    Renderer() = default;
    // The world box around a local box placed by `t` (position, rotation and scale of the chain).
    static Bounds WorldBounds(const Transform& t, const Bounds& local);
};

}  // namespace engine
