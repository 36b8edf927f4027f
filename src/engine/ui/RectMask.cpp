/*
 * Registers masks for rendering and intersects a mask's rectangle with those of the masks around
 * it, following links that RenderSystem fills in.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::OnEnable() {
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Mask);
}
void RectMask::OnDisable() {
    outer_ = nullptr;
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

Rect RectMask::clipRect() const {
    Rect r = rect_ ? rect_->screenRect() : Rect{};
    for (const RectMask* m = outer_; m; m = m->outer_) {
        const Rect o = m->rect_ ? m->rect_->screenRect() : Rect{};
        const float x0 = std::max(r.xMin(), o.xMin()), x1 = std::min(r.xMax(), o.xMax());
        const float y0 = std::max(r.yMin(), o.yMin()), y1 = std::min(r.yMax(), o.yMax());
        // Without overlap the size is clamped to zero: 0 to 100 against 150 to 300 gives x0 = 150,
        // x1 = 100, width 0.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return r;
}

}  // namespace engine
