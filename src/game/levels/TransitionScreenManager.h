// TransitionScreenManager: covers the view, runs one action while it is covered (a function, a
// data-bank event, a state request or a wired action list), then uncovers it. A scene reloaded
// under the cover can start covered (outOnCreate) and play only the out half, so the change of
// scene reads as one wipe.
//
// Every transition runs its own routine on the manager, in scaled game time (slow motion
// stretches it, a time scale of 0 holds it): the cover's in clip, the action, the out clip, then
// the cover object is hidden. The manager's canvas stays enabled after the first one. Nothing
// stops transitions from overlapping; the first to end hides the cover. An action that reloads
// the scene ends the routine with the old scene.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneSingleton.h"
#include "engine/ui/Canvas.h"
#include "game/framework/ScriptableEvent.h"
#include "game/levels/TransitionAction.h"
#include "game/levels/TransitionScreen.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateMachineDescription.h"

namespace game {

class TransitionScreenManager : public engine::SceneSingleton<TransitionScreenManager> {
public:
    // Receives the state requests of TriggerTransition(State).
    engine::Ref<StateMachineDescription> stateMachine;
    // The scene starts covered and uncovers itself at creation.
    bool outOnCreate = false;
    // The cover; when left empty, the first one on this object or its active children.
    engine::Ref<TransitionScreen> transitionScreen;
    // The canvas on this object, found at creation; disabled until the first cover shows.
    engine::Ref<engine::Canvas> canvas;

    // Finds the canvas (disabling it) and the cover, hides the cover, and with outOnCreate
    // shows it again and plays its out half. Throws NullReferenceError without a canvas on the
    // object or without a cover.
    void OnCreate() override;

    // Each form enables the canvas, shows the cover and starts a transition, then returns at
    // once; they differ in what runs while the view is covered. Without a canvas or a cover they
    // throw NullReferenceError and start nothing.
    //
    // Nothing.
    void TriggerTransition();
    // The function. An empty one is logged as an error and the cover plays in and out with
    // nothing in between (it would otherwise stay over the view for good).
    void TriggerTransition(std::function<void()> optionalFunction);
    // Invokes the event, if there is one then.
    void TriggerTransition(engine::Ref<ScriptableEvent> optionalEvent);
    // stateMachine.StartTransition(optionalState): an empty state is the state machine's logged
    // error. Without a stateMachine (then, or by the time the view is covered) an error is logged
    // and the cover plays in and out with nothing in between.
    void TriggerTransition(engine::Ref<State> optionalState);
    // Content's wired form: runs `wired`'s action list. An empty reference, or one whose object
    // is gone by the time the view is covered, is logged as an error and the cover plays in and
    // out with nothing in between.
    void TriggerTransitionAction(engine::Ref<TransitionAction> wired);

private:
    void Begin(std::function<void()> middle);
    engine::Routine Transition(std::function<void()> middle);
    engine::Routine Uncover();
    void HideCover();
    [[nodiscard]] std::string Describe() const;
};

}  // namespace game
