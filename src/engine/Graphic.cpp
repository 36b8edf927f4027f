/*
 * Finds a graphic's layout and canvas by component lookup, and gives its draw colour with
 * CanvasGroup's alpha multiplied into a copy.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
    Color c = color_;
    c.a *= CanvasGroup::EffectiveAlpha(object());
    return c;
}

}  // namespace engine
