/*
 * Sets a rectangle's anchors to the safe area when enabled and again on each update, reading both
 * rectangles afresh, so a rotated screen or resized parent needs no notification.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::OnCreate() {
    rect_ = GetComponent<RectTransform>();
    if (!rect_)
        throw NullReferenceError("SafeArea on '" + object().name +
                                 "' needs a RectTransform on its object (the rectangle it fits "
                                 "to the safe area)");
}

void SafeArea::OnEnable() {
    Apply();
}

void SafeArea::OnUpdate() {
    Apply();
}

void SafeArea::Apply() {
    RectTransform* rect = rect_.get();
    if (!rect) return;
    const Rect parent = rect->parentScreenRect();
    const Rect safe = Screen::safeArea();
    auto anchor = [&](Vector2 p) {
        return Vector2{Mathf::InverseLerp(parent.xMin(), parent.xMax(), p.x),
                       Mathf::InverseLerp(parent.yMin(), parent.yMax(), p.y)};
    };
    // With a parent from 0 to 2000 in y and a safe area from 100 to 1900, the y anchors become
    // 0.05 and 0.95.
    rect->SetAnchors(anchor(safe.min()), anchor(safe.max()));
    rect->SetAnchoredPosition(Vector2::zero());
    rect->SetSizeDelta(Vector2::zero());
}

}  // namespace engine
