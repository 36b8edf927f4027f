// PauseScreen: the game stops when the application loses the player's attention (the window loses
// focus, is minimised, the phone locks) and waits for a tap. It sits on the pause overlay's root,
// whose canvas it shows while paused; a tap anywhere on the overlay continues. Getting the focus
// back does not: the player may not be looking yet.
//
// While paused the time scale stays 0. Whatever sets another scale meanwhile (a slow motion
// easing in real time, an advert closing) only changes the scale the game comes back to, so the
// game resumes where those effects would have left it.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class PauseScreen : public engine::Component, public engine::IPointerClickHandler {
public:
    // Time scale 0 (the current one kept), the overlay shown, PresentationEvents::paused(true).
    // Nothing while already paused.
    void Pause();
    // The kept time scale back, the overlay hidden, PresentationEvents::paused(false). Nothing
    // while not paused.
    void Resume();
    [[nodiscard]] bool paused() const { return paused_; }
    // The scale Resume goes back to.
    [[nodiscard]] float resumeTimeScale() const { return resumeTimeScale_; }

    // A tap on the overlay continues.
    void OnPointerClick(const engine::PointerEventData& e) override;

    // Finds the overlay's canvas on this object and hides it. Throws NullReferenceError when
    // there is none.
    void OnCreate() override;
    // Listens to the engine's focus.
    void OnEnable() override;
    // Stops listening; a pause still on ends (the scene is going, the time scale comes back).
    void OnDisable() override;
    // Keeps the time scale at 0 while paused.
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Canvas> canvas_;
    bool paused_ = false;
    float resumeTimeScale_ = 1;
    engine::Listening<bool> focus_;
};

}  // namespace game
