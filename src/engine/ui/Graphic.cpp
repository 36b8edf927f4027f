/*
 * Connects a drawable element to its canvas, its rectangle and the UI event system, whose target
 * list it joins and leaves as it is enabled and disabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::OnEnable() {
    if (auto* events = engine().GetSystem<UIEventSystem>()) events->Join(*this);
}

void Graphic::OnDisable() {
    if (auto* events = engine().GetSystem<UIEventSystem>()) events->Leave(*this);
}

Color Graphic::drawColor() const {
    // Works on a copy, so group fades never accumulate in color_.
    Color c = color_;
    c.a *= CanvasGroup::EffectiveAlpha(object());
    return c;
}

}  // namespace engine
