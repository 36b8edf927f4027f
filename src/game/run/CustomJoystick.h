// CustomJoystick: the on-screen joystick of the free-roam controller. It rests, dimmed, at
// inactivePos in the middle of its parent; a press brings its background under the finger in
// the active colours, a release sends it back. It only takes presses while activated, and can be
// hidden, shown (with a springy grow) and switched on and off by scene wiring.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/JoystickBase.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/run/JoystickRef.h"

namespace game {

class CustomJoystick : public engine::JoystickBase {
public:
    // The asset this joystick registers in when first active.
    engine::Ref<JoystickRef> joystickRef;
    // The disc the handle moves over, and the handle; each carries an Image that takes the
    // colours below. The handle is drawn at handleOffset() from the background's centre.
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;
    engine::Color backgroundInactiveColor;
    engine::Color backgroundActiveColor;
    engine::Color handleInactiveColor;
    engine::Color handleActiveColor;
    // Where the background rests, from the middle of its parent.
    engine::Vector2 inactivePos;
    bool activated = false;
    // The touch area; presses reach the joystick only while it takes pointer hits. Defaults to
    // the Image on the joystick's own object.
    engine::Ref<engine::Image> triggerImage;

    // Stops taking presses and hides the background.
    void Hide();
    // Stops taking presses; the background stays as it is.
    void Disable();
    // Takes presses again.
    void Enable();
    // Enable(), lets go of any press (handle centred, inactive colours, resting place), then
    // grows the shown background from 0 to full size over 1 s with an elastic ease.
    void Show();

    // Registers in joystickRef, rests in the inactive colours at inactivePos, and takes the
    // Image on its own object as the touch area when none is set. (Pointer events already come
    // in screen pixels, so no camera is needed.) Throws NullReferenceError for a missing
    // reference.
    void OnStart() override;
    // While activated: the background goes under the finger in the active colours, then the
    // joystick takes the press.
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    // While activated: the joystick lets go, then the background rests again.
    void OnPointerUp(const engine::PointerEventData& e) override;

private:
    void SetColors(engine::Color backgroundColor, engine::Color handleColor);
    void Rest();
    void PlaceHandle();
};

}  // namespace game
