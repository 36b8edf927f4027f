/*
 * Gathers the states of the authored graph, forwards requests to the current runner and caches the
 * key of the transition event.
 */
#include "game/levels/state_machine/StateMachineDescription.h"

#include <algorithm>

namespace game {

std::vector<IStateBehaviour*> StateMachineDescription::States() const {
    std::vector<IStateBehaviour*> states;
    auto add = [&](IStateBehaviour* s) {
        // Duplicates are found by address, and the first occurrence fixes the position: edges A to
        // B and B to C give A, B, C.
        if (s && std::find(states.begin(), states.end(), s) == states.end()) states.push_back(s);
    };
    for (const StateTransition& t : _stateTransitions) {
        add(t.startState.get());
        add(t.endState.get());
    }
    add(_startingState.get());
    add(_defaultState.get());
    return states;
}

void StateMachineDescription::StartTransition(IStateBehaviour* newState) {
    if (StateMachineRunner* runner = Runner()) runner->StartTransition(newState);
}

const DataKey& StateMachineDescription::TransitionKey() const {
    // The flag covers an empty name, which would otherwise match the initial keyMadeFor_ and
    // return an unbuilt key.
    if (!keyMade_ || keyMadeFor_ != name) {
        transitionKey_ = DataKey("On" + name + "Transition");
        keyMadeFor_ = name;
        keyMade_ = true;
    }
    return transitionKey_;
}

}  // namespace game
