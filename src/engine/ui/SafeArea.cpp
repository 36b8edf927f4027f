#include "engine/ui/SafeArea.h"

#include "engine/core/Errors.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The screen rectangle the element is laid out in, as RectTransform finds it: that of the
// nearest ancestor with a RectTransform, or the whole screen under a root canvas (or none).
Rect ParentScreenRect(const SceneObject& object) {
    const Rect screen{0, 0, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height())};
    for (const SceneObject* o = object.parent(); o; o = o->parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) return screen;
        if (const auto* rt = o->GetComponent<RectTransform>()) return rt->screenRect();
    }
    return screen;
}
}  // namespace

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
    const Rect parent = ParentScreenRect(object());
    const Rect safe = Screen::safeArea();
    auto anchor = [&](Vector2 p) {
        return Vector2{Mathf::InverseLerp(parent.xMin(), parent.xMax(), p.x),
                       Mathf::InverseLerp(parent.yMin(), parent.yMax(), p.y)};
    };
    rect->SetAnchors(anchor(safe.min()), anchor(safe.max()));
    rect->SetAnchoredPosition(Vector2::zero());
    rect->SetSizeDelta(Vector2::zero());
}

}  // namespace engine
