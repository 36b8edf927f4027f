#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// How far (pixels) the content must move along one axis to keep its ends outside the
// viewport's: its low edge at or below the viewport's, its high edge at or above. A content
// shorter than the viewport lines up with `highFirst` ? the high edge : the low edge.
float Correction(float contentMin, float contentMax, float viewMin, float viewMax, bool highFirst) {
    if (contentMax - contentMin <= viewMax - viewMin)
        return highFirst ? viewMax - contentMax : viewMin - contentMin;
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    return 0;
}
}  // namespace

void ScrollView::OnEnable() {
    viewport_ = object().GetComponent<RectTransform>();
}

float ScrollView::UnitsPerPixel() const {
    const RectTransform* viewport = viewport_.get();
    if (!viewport) return 0;
    const float pixels = viewport->screenRect().height, units = viewport->rect().height;
    return pixels > 0 ? units / pixels : 0;
}

bool ScrollView::MoveBy(Vector2 delta) {
    RectTransform* c = content.get();
    const RectTransform* viewport = viewport_.get();
    if (!c || !viewport) return true;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    const Rect view = viewport->screenRect(), box = c->screenRect();
    const float perPixel = UnitsPerPixel();
    Vector2 fix{
        horizontal ? Correction(box.xMin(), box.xMax(), view.xMin(), view.xMax(), false) : 0,
        vertical ? Correction(box.yMin(), box.yMax(), view.yMin(), view.yMax(), true) : 0};
    fix = fix * perPixel;
    if (fix.sqrMagnitude() == 0) return false;
    c->SetAnchoredPosition(c->anchoredPosition() + fix);
    return true;
}

void ScrollView::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = movedThisFrame_ = Vector2::zero();
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;  // still below the drag threshold
    const Vector2 delta = e.delta * UnitsPerPixel();
    MoveBy(delta);
    movedThisFrame_ = movedThisFrame_ + delta;
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = Vector2::zero();
}

void ScrollView::OnUpdate() {
    const float dt = engine().time().unscaledDeltaTime;
    if (dt <= 0) return;
    if (dragging_) {
        // The speed of the last frame's drag: a finger held still lets go of nothing.
        velocity_ = movedThisFrame_ * (1.0f / dt);
        movedThisFrame_ = Vector2::zero();
        return;
    }
    if (velocity_.sqrMagnitude() == 0) {
        MoveBy(Vector2::zero());  // the content or viewport may have changed size
        return;
    }
    velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (velocity_.sqrMagnitude() < 1e-4f) velocity_ = Vector2::zero();
    if (MoveBy(velocity_ * dt)) velocity_ = Vector2::zero();  // reached an end
}

}  // namespace engine
