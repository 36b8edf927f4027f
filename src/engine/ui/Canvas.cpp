/*
 * Registers canvases with the render system and derives their scale and area from the root canvas.
 * Scale and visibility are worked out on each call by walking up the parent canvases, so a changed
 * setting, hierarchy or screen size shows in the next result without any refresh.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Canvas::OnCreate() {
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Canvas);
}
// Whether a canvas is enabled decides what it hides.
void Canvas::OnEnable() {
    RenderSystem::Of(engine()).Invalidate();
}
void Canvas::OnDisable() {
    // Find may return null, in which case there are no render lists to invalidate.
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Invalidate();
}
void Canvas::OnDestroy() {
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

Canvas* Canvas::parentCanvas() const {
    // The search starts at the parent because GetComponentInParent also looks at the object
    // itself; from there it would find this canvas again and rootCanvas would never end.
    SceneObject* p = object().parent();
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return *c;
}

const Canvas& Canvas::rootCanvas() const {
    return const_cast<Canvas*>(this)->rootCanvas();
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight) {
    // Keeps zero and negative sizes out of the division and the logarithms below.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // Blending the logarithms treats "twice as wide" and "half as tall" alike.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // Half the reference width and twice its height give logarithms -1 and 1; at t = 0.5 they
    // cancel to a scale of 1, where averaging the ratios would give 1.25.
    return std::exp2(logW + (logH - logW) * t);
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    // Only the root's settings count, so those on a nested canvas have no effect. A factor of zero
    // or less becomes 1, which keeps the division in rect() valid.
    if (root.scaleMode == ScaleMode::ConstantPixelSize)
        return root.constantScaleFactor > 0 ? root.constantScaleFactor : 1.0f;
    Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return ScaleFor(screen, root.referenceResolution, root.matchWidthOrHeight);
}

Rect Canvas::rect() const {
    float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s,
            static_cast<float>(Screen::height()) / s};
}

bool Canvas::isShown() const {
    for (const Canvas* c = this; c; c = c->parentCanvas())
        if (!c->isActiveAndEnabled()) return false;
    return true;
}

}  // namespace engine
