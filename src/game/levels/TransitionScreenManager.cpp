/*
 * Runs the cover as a coroutine. The trigger methods wrap their work in a function and pass it to
 * Begin, which shows the canvas and cover and starts Transition. Transition waits out the in clip,
 * announces covered, runs the function under a guard, waits out the out clip and ends in
 * HideCover. Uncover, started by OnCreate, goes through only the last two of those steps. OnCreate
 * has to run before any trigger, since it finds the canvas that Begin dereferences.
 */
#include "game/levels/TransitionScreenManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/levels/TransitionEvents.h"

namespace game {

void TransitionScreenManager::OnCreate() {
    canvas = GetComponent<engine::Canvas>();
    engine::Require(canvas.get(), "a Canvas on the TransitionScreenManager's object")
        .SetEnabled(false);
    if (!transitionScreen) transitionScreen = GetComponentInChildren<TransitionScreen>();
    TransitionScreen& screen = engine::Require(
        transitionScreen.get(),
        "TransitionScreenManager.transitionScreen (none set, and no TransitionScreen on the "
        "manager's object or its active children)");
    // Init deactivates the cover's object, so showing it for outOnCreate has to come after this
    // call.
    screen.Init();
    if (!outOnCreate) return;
    canvas->SetEnabled(true);
    screen.object().SetActive(true);
    StartRoutine(Uncover());
}

void TransitionScreenManager::TriggerTransition() {
    Begin({});
}

void TransitionScreenManager::TriggerTransition(std::function<void()> optionalFunction) {
    if (!optionalFunction)
        engine::Log::Error(Describe() +
                           ": TriggerTransition was given an empty action to run while the view "
                           "is covered; the cover plays in and out with nothing in between");
    Begin(std::move(optionalFunction));
}

void TransitionScreenManager::TriggerTransition(engine::Ref<ScriptableEvent> optionalEvent) {
    // Captures the reference and resolves it only once the view is covered, so an event that is
    // gone by then is skipped without a log.
    Begin([optionalEvent] {
        if (ScriptableEvent* event = optionalEvent.get()) event->Invoke();
    });
}

void TransitionScreenManager::TriggerTransition(engine::Ref<State> optionalState) {
    if (!stateMachine) {
        engine::Log::Error(Describe() +
                           ": TriggerTransition has no stateMachine to request the state from; "
                           "the cover plays in and out with nothing in between");
        Begin({});
        return;
    }
    // The routine belongs to this manager, so `this` outlives every call of the action.
    Begin([this, optionalState] {
        // Resolved a second time because the whole in clip plays between the check above and this
        // call.
        if (StateMachineDescription* machine = stateMachine.get())
            machine->StartTransition(optionalState.get());
        else
            engine::Log::Error(Describe() +
                               ": stateMachine was gone by the time the view was covered; no "
                               "state was requested");
    });
}

void TransitionScreenManager::TriggerTransitionAction(engine::Ref<TransitionAction> wired) {
    if (!wired) {
        engine::Log::Error(Describe() +
                           ": TriggerTransitionAction was given no TransitionAction; the cover "
                           "plays in and out with nothing in between");
        Begin({});
        return;
    }
    Begin([this, wired] {
        if (TransitionAction* a = wired.get())
            a->action.Invoke();
        else
            engine::Log::Error(Describe() +
                               ": the TransitionAction given to TriggerTransitionAction was "
                               "destroyed before the view was covered; nothing was run under "
                               "the cover");
    });
}

// Both dereferences come before the routine starts, so a missing canvas or cover throws to the
// caller of the trigger.
void TransitionScreenManager::Begin(std::function<void()> middle) {
    (*canvas).SetEnabled(true);
    (*transitionScreen).object().SetActive(true);
    StartRoutine(Transition(std::move(middle)));
}

// Takes middle by value so the coroutine frame owns it across the waits; a reference would dangle
// once Begin returned.
engine::Routine TransitionScreenManager::Transition(std::function<void()> middle) {
    // With an in clip of 0.5 s and an out clip of 0.3 s, the action runs about 0.5 s of game time
    // after the trigger, and the cover hides about 0.3 s after that.
    co_await engine::WaitSeconds(transitionScreen->StartIn());
    TransitionEvents::covered().Invoke();
    // An action that fails (a missing reference in what it calls) is logged like any engine
    // error, and the view is uncovered all the same: a cover left up blocks every press.
    if (middle) engine::Engine::Guard("the action run under the transition cover", this, middle);
    co_await engine::WaitSeconds(transitionScreen->StartOut());
    HideCover();
}

// Raises uncovered with no covered before it, as no in half plays here.
engine::Routine TransitionScreenManager::Uncover() {
    co_await engine::WaitSeconds(transitionScreen->StartOut());
    HideCover();
}

// Overlapping transitions raise uncovered once for each routine that gets here, even when the
// cover is already hidden.
void TransitionScreenManager::HideCover() {
    (*transitionScreen).object().SetActive(false);
    TransitionEvents::uncovered().Invoke();
}

std::string TransitionScreenManager::Describe() const {
    return "TransitionScreenManager on '" + object().name + "'";
}

}  // namespace game
