/*
 * Runs the steering hint as a small state machine: Show starts it, OnUpdate measures the held
 * finger, and a long enough slide stores the key and calls Hide. Show and Hide toggle the same
 * phase on the TutorialManager overlay, and shown_ keeps either from acting twice in a row.
 */
#include "game/presentation/SteerHint.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/framework/SaveData.h"
#include "game/presentation/PresentationEvents.h"
#include "game/presentation/TutorialManager.h"

namespace game {

void SteerHint::Show() {
    if (shown_ || levelID->Value() != 0 || SaveData::GetInt(steeredKey, 0) != 0) return;
    shown_ = true;
    // A finger already down when the race starts slides from where it is now.
    pressed_ = engine::Input::GetMouseButton(0);
    pressX_ = engine::Input::mousePosition().x;
    if (pointerVisuals) pointerVisuals->SetActive(true);
    TutorialManager::Instance().ToggleGestureTutorial(phase, true, fadeTime, 0, text);
}

void SteerHint::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (pointerVisuals) pointerVisuals->SetActive(false);
    TutorialManager::Instance().ToggleGestureTutorial(phase, false, fadeTime);
}

void SteerHint::OnEnable() {
    pause_.Listen(PresentationEvents::paused(), [this](bool paused) {
        paused_ = paused;
        pressed_ = false;
    });
}

void SteerHint::OnDisable() {
    pause_.Stop();
    // A resume sent while disabled would go unheard, so the flag is cleared here.
    paused_ = false;
}

void SteerHint::OnUpdate() {
    if (!shown_ || paused_) return;
    const float x = engine::Input::mousePosition().x;
    if (engine::Input::GetMouseButtonDown(0)) {
        pressed_ = true;
        pressX_ = x;
        return;
    }
    if (!engine::Input::GetMouseButton(0)) {
        pressed_ = false;
        return;
    }
    const int width = engine::Screen::width();
    // Measured from the press point, not per frame: at width 1000 and slideWidth 0.02 the finger
    // must be about 20 pixels away, left or right.
    if (!pressed_ || width <= 0 || std::fabs(x - pressX_) < slideWidth * width) return;
    SaveData::SetInt(steeredKey, 1);
    Hide();
}

}  // namespace game
