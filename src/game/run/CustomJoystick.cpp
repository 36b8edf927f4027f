/*
 * Adds visuals to the base joystick: presses go to JoystickBase, and the handle is then drawn from
 * the offset it reports. The background is anchored to its parent's bottom-left corner during a
 * press and to the middle at rest, and both moves set the anchors before the position. Enable and
 * Disable change `activated` and the touch area's raycast flag together.
 */
#include "game/run/CustomJoystick.h"

#include "engine/core/Errors.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr float kShowSeconds = 1.0f;
const engine::Vector2 kMiddleCentre{0.5f, 0.5f};
const engine::Vector2 kBottomLeft{0, 0};

// Throws with the object's name, so a wiring mistake tells which element lacks its Image.
engine::Image& ImageOf(const engine::RectTransform& element) {
    engine::Image* image = element.GetComponent<engine::Image>();
    if (!image)
        throw engine::NullReferenceError("CustomJoystick: " + element.object().name +
                                         " has no Image");
    return *image;
}
}  // namespace

void CustomJoystick::OnStart() {
    joystickRef->joystick = this;
    SetColors(backgroundInactiveColor, handleInactiveColor);
    Rest();
    // Enable, Disable, Hide and Show all use triggerImage, so when it is left empty they need this
    // step to have run first.
    if (!triggerImage) triggerImage = GetComponent<engine::Image>();
}

void CustomJoystick::Hide() {
    Disable();
    background->object().SetActive(false);
}

void CustomJoystick::Disable() {
    // With the flag off a release is ignored as well, so a press held at this moment keeps its
    // colours and place; Show therefore resets the input itself.
    activated = false;
    triggerImage->SetRaycastTarget(false);
}

void CustomJoystick::Enable() {
    activated = true;
    triggerImage->SetRaycastTarget(true);
}

void CustomJoystick::Show() {
    Enable();
    // As if the finger were lifted, whichever it was.
    ResetInput();
    SetColors(backgroundInactiveColor, handleInactiveColor);
    Rest();
    PlaceHandle();
    engine::Transform& disc = background->transform();
    // Set to zero before the disc is activated, so it does not appear at full size ahead of the
    // grow.
    disc.SetLocalScale(engine::Vector3::zero());
    background->object().SetActive(true);
    engine::Tweens::Scale(disc, 1.0f, kShowSeconds).SetEase(engine::Ease::OutElastic);
}

void CustomJoystick::OnPointerDown(const engine::PointerEventData& e) {
    if (!activated) return;
    background->SetAnchors(kBottomLeft, kBottomLeft);
    background->SetPosition(e.position);
    SetColors(backgroundActiveColor, handleActiveColor);
    JoystickBase::OnPointerDown(e);
    PlaceHandle();
}

void CustomJoystick::OnDrag(const engine::PointerEventData& e) {
    JoystickBase::OnDrag(e);
    PlaceHandle();
}

void CustomJoystick::OnPointerUp(const engine::PointerEventData& e) {
    if (!activated) return;
    JoystickBase::OnPointerUp(e);
    PlaceHandle();
    SetColors(backgroundInactiveColor, handleInactiveColor);
    Rest();
}

void CustomJoystick::SetColors(engine::Color backgroundColor, engine::Color handleColor) {
    ImageOf(*background).SetColor(backgroundColor);
    ImageOf(*handle).SetColor(handleColor);
}

void CustomJoystick::Rest() {
    // Anchors come first because the anchored position is measured from them.
    background->SetAnchors(kMiddleCentre, kMiddleCentre);
    background->SetAnchoredPosition(inactivePos);
}

void CustomJoystick::PlaceHandle() {
    handle->SetAnchoredPosition(handleOffset());
}

}  // namespace game
