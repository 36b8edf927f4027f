/*
 * Computes where UI elements lie on the screen. ComputeLayout and ParentLayout call each other up
 * the hierarchy until a root canvas or the bare screen ends the recursion, and the public queries
 * read their result. A layout pairs a rectangle relative to the pivot with a frame that maps it to
 * pixels. Nothing is cached, so each query costs a walk up the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// A root canvas on this object, if any: it owns the layout of the object's rectangle.
const Canvas* RootCanvasOn(const SceneObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

Rect WholeScreen() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

RectTransform::Layout RectTransform::ParentLayout() const {
    // Testing for a root canvas first also covers a canvas object that has no RectTransform. A
    // nested canvas does not match and is treated like any other object.
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (const Canvas* c = RootCanvasOn(*o)) {
            float s = c->scaleFactor();
            return {c->rect(), {Vector2::zero(), {s, s}}};
        }
        if (const auto* rt = o->GetComponent<RectTransform>()) return rt->ComputeLayout();
    }
    return {WholeScreen(), {}};
}

Vector2 RectTransform::PivotInParent(const Rect& parentRect) const {
    // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.25 on a parent
    // running from 0 to 1000 give 250, before anchoredPosition is added.
    Vector2 reference = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parentRect.min() + Mul(parentRect.size(), reference) + anchoredPosition_;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    if (const Canvas* c = RootCanvasOn(object())) {
        float s = c->scaleFactor();
        return {c->rect(), {Vector2::zero(), {s, s}}};
    }
    Layout parent = ParentLayout();
    // Anchors 0 and 1 in a 1080-wide parent with sizeDelta -40 give a width of 1040; a centred
    // pivot then puts the left edge at -520.
    Vector2 size = Mul(parent.rect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    Vector2 corner = -Mul(pivot_, size);
    Vector3 scale = transform().localScale();
    // Local scale goes into the frame, not the size, so rect() is unchanged by it while the
    // element's pixels and its children scale.
    Frame frame{parent.frame.ToScreen(PivotInParent(parent.rect)),
                Mul(parent.frame.scale, {scale.x, scale.y})};
    return {Rect(corner.x, corner.y, size.x, size.y), frame};
}

Rect RectTransform::rect() const {
    return ComputeLayout().rect;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    Layout l = ComputeLayout();
    const Rect& r = l.rect;
    return {l.frame.ToScreen({r.xMin(), r.yMin()}), l.frame.ToScreen({r.xMin(), r.yMax()}),
            l.frame.ToScreen({r.xMax(), r.yMax()}), l.frame.ToScreen({r.xMax(), r.yMin()})};
}

Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    return Rect::FromCorners(c[0], c[2]);
}

Rect RectTransform::parentScreenRect() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        // A root canvas spans the screen.
        if (RootCanvasOn(*o)) break;
        if (const auto* rt = o->GetComponent<RectTransform>()) return rt->screenRect();
    }
    return WholeScreen();
}

Vector2 RectTransform::position() const {
    // Rectangles are relative to the pivot, so the local origin is the pivot itself.
    return ComputeLayout().frame.ToScreen(Vector2::zero());
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    if (RootCanvasOn(object())) return;
    Layout parent = ParentLayout();
    if (parent.frame.scale.x == 0 || parent.frame.scale.y == 0) return;
    Vector2 local{(screenPoint.x - parent.frame.origin.x) / parent.frame.scale.x,
                  (screenPoint.y - parent.frame.origin.y) / parent.frame.scale.y};
    // Both points are in parent units, so their difference is the missing offset: at parent scale
    // 2 and origin 0, screen x 300 is local 150, and a pivot now at 100 moves by 50.
    anchoredPosition_ += local - PivotInParent(parent.rect);
}

bool RectTransform::Contains(Vector2 screenPoint) const {
    return screenRect().Contains(screenPoint);
}

Canvas* RectTransform::canvas() const {
    return object().GetComponentInParent<Canvas>();
}

}  // namespace engine
