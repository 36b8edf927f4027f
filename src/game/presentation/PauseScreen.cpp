/*
 * Freezes the game by setting the global time scale to 0 and shows an overlay canvas until Resume
 * puts the kept scale back. The paused_ flag guards both directions, so a second Pause cannot
 * store the 0 as the scale to return to, and listeners hear each change once.
 */
#include "game/presentation/PauseScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "game/presentation/PresentationEvents.h"

namespace game {

void PauseScreen::OnCreate() {
    canvas_ = GetComponent<engine::Canvas>();
    engine::Require(canvas_.get(), "PauseScreen: the overlay's Canvas on its object")
        .SetEnabled(false);
}

void PauseScreen::OnEnable() {
    focus_.Listen(engine().focusChanged(), [this](bool focused) {
        if (!focused) Pause();
    });
}

void PauseScreen::OnDisable() {
    focus_.Stop();
    Resume();
}

void PauseScreen::Pause() {
    if (paused_) return;
    paused_ = true;
    resumeTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    if (engine::Canvas* canvas = canvas_.get()) canvas->SetEnabled(true);
    PresentationEvents::paused().Invoke(true);
}

void PauseScreen::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine::Time::SetTimeScale(resumeTimeScale_);
    if (engine::Canvas* canvas = canvas_.get()) canvas->SetEnabled(false);
    PresentationEvents::paused().Invoke(false);
}

void PauseScreen::OnPointerClick(const engine::PointerEventData&) {
    Resume();
}

void PauseScreen::OnLateUpdate() {
    // After the frame's routines and callbacks, so none of what they set reaches the next frame.
    if (!paused_ || engine::Time::timeScale() == 0) return;
    // A slow motion that sets 0.5 during the pause ends up here: 0.5 is kept for Resume and the
    // scale returns to 0.
    resumeTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
}

}  // namespace game
