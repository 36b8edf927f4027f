// An on-screen joystick: a press sets its centre, dragging away from it gives a direction of at
// most unit length, releasing lets go. The UI event system calls the pointer handlers; nothing
// here draws, the view reads centre() and handleOffset().
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class JoystickKind {
    Fixed,     // the centre stays at fixedCentre
    Floating,  // the centre jumps to where the press lands
};

// Follows the pointer that pressed it; other pointers are ignored until it is released.
class JoystickBase : public Component,
                     public IPointerDownHandler,
                     public IDragHandler,
                     public IPointerUpHandler {
public:
    JoystickKind kind = JoystickKind::Floating;
    Vector2 fixedCentre;         // pixels
    float handleRange = 100.0f;  // pixels from the centre to full deflection
    float deadZone = 0.0f;       // deflections shorter than this fraction of the range read as none

    // Length at most 1; zero while released.
    Vector2 direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    bool pressed() const { return pressed_; }
    // Pixels; where the handle is drawn is centre() + handleOffset().
    Vector2 centre() const {
        return pressed_ || kind == JoystickKind::Fixed ? centre_ : fixedCentre;
    }
    Vector2 handleOffset() const { return direction_ * handleRange; }
    // Lets go of the pointer and reads zero, as a release would.
    void ResetInput();

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override { ResetInput(); }

private:
    void Track(Vector2 position);

    Vector2 centre_;
    Vector2 direction_;
    bool pressed_ = false;
    int pointerId_ = 0;
};

}  // namespace engine
