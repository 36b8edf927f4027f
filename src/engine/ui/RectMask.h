// Clips the drawing of the UI elements on its object (after it) and below it to its rectangle,
// as a scroll view's viewport hides the list outside it. Nested masks clip to the overlap of
// theirs. Pointer hits are clipped alike: outside the rectangle an element below the mask takes
// none, and the hit goes to what lies under it (UIEventSystem).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {

class RectTransform;

class RectMask : public Component {
public:
    // The screen-pixel rectangle drawing is clipped to: the object's RectTransform's screen
    // rectangle, within that of the mask above it (empty without a RectTransform). Up to date
    // once the render lists are (RenderSystem::lists).
    [[nodiscard]] Rect clipRect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    // Found when the render lists are sorted: the enabled mask above, the object's rectangle.
    const RectMask* outer_ = nullptr;
    const RectTransform* rect_ = nullptr;
};

}  // namespace engine
