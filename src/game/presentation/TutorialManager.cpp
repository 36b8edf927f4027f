/*
 * Drives two overlays: a gesture hint faded through a canvas group, and a message box run by its
 * animator. ToggleGestureTutorial and SimpleMessage act at once or, with a delay above 0, through
 * a routine that waits first. Toggle stops the running routines before it starts a fade, so the
 * latest call wins and a delayed toggle or message still waiting is dropped.
 */
#include "game/presentation/TutorialManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "game/presentation/PresentationEvents.h"

namespace game {

void TutorialManager::OnCreate() {
    gesturesGroup->SetAlpha(0);
    customMessageAnimator->SetEnabled(false);
    customMessageParentBG->SetActive(false);
}

int TutorialManager::TriggerOf(TutorialPhases phase) {
    switch (phase) {
        case TutorialPhases::SWIPE_RIGHT:
            return kSwipeRight;
        case TutorialPhases::TAP_TAP:
            return kTapTap;
        case TutorialPhases::HOLD:
            return kHold;
        case TutorialPhases::HOLD_OR_TAP:
            return kHoldOrTap;
        case TutorialPhases::SWIPE_UP:
            // Leaves the switch for the return below, which also serves a value outside the
            // enumerators.
            break;
    }
    return kSwipeUp;
}

void TutorialManager::ToggleGestureTutorial(TutorialPhases tutorialPhase, bool show, float fadeTime,
                                            float delay, const std::string& customText) {
    if (delay > 0) {
        StartRoutine(DelayedToggle(tutorialPhase, show, fadeTime, delay, customText));
        return;
    }
    Toggle(tutorialPhase, show, fadeTime, customText);
}

void TutorialManager::Toggle(TutorialPhases phase, bool show, float fadeTime,
                             const std::string& customText) {
    StopAllRoutines();
    PresentationEvents::tutorialHint().Invoke({phase, show});
    if (!show) {
        StartRoutine(Fade(0, fadeTime));
        return;
    }
    gesturesText->SetText(customText.empty() ? std::string("SWIPE UP !") : customText);
    StartRoutine(Fade(1, fadeTime));
    gesturesAnimator->Rebind();
    gesturesAnimator->SetTrigger(TriggerOf(phase));
}

void TutorialManager::SimpleMessage(bool show, const std::string& message, float delay) {
    customMessageAnimator->SetEnabled(true);
    if (delay > 0) {
        StartRoutine(DelayedMessage(show, message, delay));
        return;
    }
    Message(show, message);
}

void TutorialManager::Message(bool show, const std::string& message) {
    if (show) {
        messageText->SetText(message);
        // A box already active just takes the new text, without a Rebind and a second show
        // trigger.
        if (customMessageParentBG->activeSelf()) return;
        customMessageAnimator->Rebind();
        customMessageAnimator->SetTrigger(kShowMessage);
        return;
    }
    customMessageAnimator->Rebind();
    customMessageAnimator->SetTrigger(kHideMessage);
}

// Starts from the current alpha, so a fade cut short goes on without a jump: from 0.4 to 1 over
// 0.5 s, the alpha after 0.25 s is 0.7. A fadeTime of 0 or less skips the loop, and with it the
// division, and sets the target at once.
engine::Routine TutorialManager::Fade(float target, float fadeTime) {
    engine::CanvasGroup& group = *gesturesGroup;
    const float start = group.alpha();
    float t = 0;
    while (t < fadeTime) {
        t += engine::Time::deltaTime();
        group.SetAlpha(start + (target - start) * std::min(t / fadeTime, 1.0f));
        co_await engine::NextFrame();
    }
    group.SetAlpha(target);
}

// The text is taken by value, since the routine outlives the call and a reference could dangle
// across the wait.
engine::Routine TutorialManager::DelayedToggle(TutorialPhases phase, bool show, float fadeTime,
                                               float delay, std::string customText) {
    co_await engine::WaitSeconds(delay);
    // Stops this routine too; it still runs to its end here.
    Toggle(phase, show, fadeTime, customText);
}

engine::Routine TutorialManager::DelayedMessage(bool show, std::string message, float delay) {
    co_await engine::WaitSeconds(delay);
    Message(show, message);
}

}  // namespace game
