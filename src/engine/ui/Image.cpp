/*
 * Keeps enabled images in the render registry and works out the part of the rectangle to draw.
 */
#include "engine/ui/Image.h"

#include "engine/core/Ref.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::OnEnable() {
    Graphic::OnEnable();
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Image);
}
void Image::OnDisable() {
    Graphic::OnDisable();
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

Rect Image::FilledRect() const {
    Rect r = Require(rectTransform(), "the image's RectTransform").rect();
    if (type == Type::Simple) return r;
    float w = r.width * fillAmount_;
    // A 200-wide image spanning -100 to 100, filled 0.25 from the right, starts at 100 - 50 = 50.
    float x = fillOrigin == FillOrigin::Left ? r.x : r.xMax() - w;
    return {x, r.y, w, r.height};
}

}  // namespace engine
