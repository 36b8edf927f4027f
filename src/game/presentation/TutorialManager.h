// TutorialManager: the overlay that teaches the controls. It fades a gesture hint in or out (each
// hint played by the gestures animator from its own trigger, with a line of text under it) and
// shows or hides a message box with an animation of its own. Fades and delays run in scaled
// time, so a paused game holds them.
//
// At most one hint fade runs: every toggle that goes ahead stops all of the manager's routines
// first (a running fade, pending delayed toggles and pending delayed messages). A delayed toggle
// stops nothing until its delay is over.
//
// The message box's animations are expected to activate customMessageParentBG on show and
// deactivate it on hide; its active state tells whether the box is up.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/Singleton.h"
#include "game/presentation/TutorialPhases.h"

namespace game {

class TutorialManager : public Singleton<TutorialManager> {
public:
    engine::Ref<engine::Animator> gesturesAnimator;
    // Disabled at creation; each message enables it.
    engine::Ref<engine::Animator> customMessageAnimator;
    engine::Ref<engine::TextLabel> gesturesText;
    engine::Ref<engine::TextLabel> messageText;
    // The hint's visibility; alpha 0 at creation.
    engine::Ref<engine::CanvasGroup> gesturesGroup;
    // Deactivated at creation.
    engine::Ref<engine::SceneObject> customMessageParentBG;

    // Throws NullReferenceError for a missing group, message animator or message background.
    void OnCreate() override;

    // Fades the phase's hint in (its text `customText`, or "SWIPE UP !" when empty; the animator
    // back to its default state, then the phase's trigger) or out, over `fadeTime` seconds, after
    // `delay` seconds when given.
    void ToggleGestureTutorial(TutorialPhases tutorialPhase, bool show, float fadeTime = 0.5f,
                               float delay = 0, const std::string& customText = "");
    // Shows the box with `message` (only the text changes when it is already up) or hides it,
    // after `delay` seconds when given.
    void SimpleMessage(bool show, const std::string& message, float delay = 0);

private:
    void Toggle(TutorialPhases phase, bool show, float fadeTime, const std::string& customText);
    void Message(bool show, const std::string& message);
    static int TriggerOf(TutorialPhases phase);

    engine::Routine Fade(float target, float fadeTime);
    engine::Routine DelayedToggle(TutorialPhases phase, bool show, float fadeTime, float delay,
                                  std::string customText);
    engine::Routine DelayedMessage(bool show, std::string message, float delay);

    // Parameter identifiers, worked out when compiling.
    static constexpr int kSwipeUp = engine::Animator::StringToHash("swipeUp");
    static constexpr int kSwipeRight = engine::Animator::StringToHash("swipeRight");
    static constexpr int kTapTap = engine::Animator::StringToHash("tapTap");
    static constexpr int kHold = engine::Animator::StringToHash("hold");
    static constexpr int kHoldOrTap = engine::Animator::StringToHash("holdOrTap");
    static constexpr int kShowMessage = engine::Animator::StringToHash("showMessage");
    static constexpr int kHideMessage = engine::Animator::StringToHash("hideMessage");
};

}  // namespace game
