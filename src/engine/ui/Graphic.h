// Base of the UI elements that draw something (Image, TextLabel): a colour and whether the
// element takes pointer hits. On an object with a RectTransform under a canvas it is a UI
// element; the UI event system only hits those.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/SlotList.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The colour's alpha, for fades.
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // Whether pointer hits stop at this element. Off, presses pass through it to what is below.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* rectTransform() const;
    // The nearest canvas at or above the element, or nullptr.
    Canvas* canvas() const;
    // The colour to draw with: the colour, its alpha multiplied by the canvas groups' alphas.
    Color drawColor() const;

    // Joining and leaving the UI event system's pointer targets; a graphic overriding these
    // calls them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    friend class UIEventSystem;
    Color color_ = Color::white();
    bool raycastTarget_;
    size_t pointerSlot_ = kNoSlot;  // index in the UI event system's graphics
};

}  // namespace engine
