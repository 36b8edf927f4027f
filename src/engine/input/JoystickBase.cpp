/*
 * Turns pointer events into a joystick direction. A press latches one pointer and picks the
 * centre, that pointer's drags recompute the direction through Track, and its release clears it.
 */
#include "engine/input/JoystickBase.h"

namespace engine {

void JoystickBase::ResetInput() {
    pressed_ = false;
    direction_ = Vector2::zero();
}

void JoystickBase::OnPointerDown(const PointerEventData& e) {
    if (pressed_) return;
    pressed_ = true;
    pointerId_ = e.pointerId;
    centre_ = kind == JoystickKind::Floating ? e.position : fixedCentre;
    Track(e.position);
}

void JoystickBase::OnDrag(const PointerEventData& e) {
    if (pressed_ && e.pointerId == pointerId_) Track(e.position);
}

void JoystickBase::OnPointerUp(const PointerEventData& e) {
    if (pressed_ && e.pointerId == pointerId_) ResetInput();
}

void JoystickBase::Track(Vector2 position) {
    if (handleRange <= 0) {
        direction_ = Vector2::zero();
        return;
    }
    Vector2 d = (position - centre_) / handleRange;
    float m = d.magnitude();
    if (m <= deadZone || m == 0)
        direction_ = Vector2::zero();
    else
        direction_ = m > 1 ? d / m : d;
}

}  // namespace engine
