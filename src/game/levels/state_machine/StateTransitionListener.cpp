/*
 * Subscribes to the description's transition event when enabled and passes on the one edge it
 * watches.
 */
#include "game/levels/state_machine/StateTransitionListener.h"

namespace game {

void StateTransitionListener::OnEnable() {
    const StateMachineDescription* d = stateMachine.get();
    if (!d || !d->Runner()) return;
    subscription_.Start(d->OnTransition(), Handler<const StateTransition&>(
                                               this, &StateTransitionListener::OnTransitionEvent));
}

void StateTransitionListener::OnTransitionEvent(const StateTransition& transition) {
    // An empty startState or endState is no wildcard: it matches only a transition whose same end
    // is empty too.
    if (transition.startState.get() == startState.get() &&
        transition.endState.get() == endState.get())
        onTransition.Invoke(transition);
}

}  // namespace game
