/*
 * Turns a request for a state, given as an asset or as one of the States values, into a
 * StartTransition call on the state machine's description. A States value is first looked up in
 * statesBank. A positive delay wraps the request in a routine that waits and then calls the
 * immediate overload, so delayed and immediate requests meet in SetState(State*).
 */
#include "game/levels/StateTransitionManager.h"

#include <string>

#include "engine/core/Errors.h"

namespace game {

std::string_view StatesName(States state) {
    switch (state) {
        case States::Menu:
            return "Menu";
        case States::InGame:
            return "InGame";
        case States::Win:
            return "Win";
        case States::Fail:
            return "Fail";
        case States::Ending:
            return "Ending";
    }
    return {};
}

void StateTransitionManager::SetState(State* newState) {
    StateMachineManager& manager = *stateMachineManager;
    (*manager.description).StartTransition(newState);
}

void StateTransitionManager::SetState(State* newState, float delay) {
    // A zero, negative or NaN delay fails this test and starts the transition inside the call,
    // without a routine.
    if (delay > 0)
        StartRoutine(SetStateDelayed(engine::Ref<State>(newState), delay));
    else
        SetState(newState);
}

void StateTransitionManager::SetState(States newState) {
    SetState(StateFor(newState));
}

void StateTransitionManager::SetState(States newState, float delay) {
    if (delay > 0)
        StartRoutine(SetStateDelayed(newState, delay));
    else
        SetState(newState);
}

engine::Routine StateTransitionManager::SetStateDelayed(engine::Ref<State> newState, float delay) {
    co_await engine::WaitSeconds(delay);
    SetState(newState.get());
}

// Carries the enum value, not the asset, through the wait: a change to statesBank meanwhile
// counts, and a value outside States throws only once the delay is over.
engine::Routine StateTransitionManager::SetStateDelayed(States newState, float delay) {
    co_await engine::WaitSeconds(delay);
    SetState(newState);
}

State* StateTransitionManager::StateFor(States newState) const {
    switch (newState) {
        case States::Menu:
            return statesBank.menuState.get();
        case States::InGame:
            return statesBank.inGameState.get();
        case States::Win:
            return statesBank.winState.get();
        case States::Fail:
            return statesBank.failState.get();
        case States::Ending:
            return statesBank.endingState.get();
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer; an empty
    // bank slot returns null above without throwing.
    throw engine::ArgumentOutOfRangeError(
        "newState: " + std::to_string(static_cast<int>(newState)) +
        " is not one of the States (Menu, InGame, Win, Fail, "
        "Ending)");
}

}  // namespace game
