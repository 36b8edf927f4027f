// StateTransitionManager: the game's entry point for asking for a state, by asset or by the
// game's state names, at once or after a delay in scaled time. A delayed request belongs to the
// manager: it goes with it, and it is judged by the state machine only when it fires.
#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateMachineManager.h"

namespace game {

enum class States { Menu = 0, InGame = 1, Win = 2, Fail = 3, Ending = 4 };

// The game's name of a state ("InGame"), which its state asset carries; "" outside States.
[[nodiscard]] std::string_view StatesName(States state);

// The state asset behind each of the game's states.
struct StatesBank {
    engine::Ref<State> menuState;
    engine::Ref<State> inGameState;
    engine::Ref<State> winState;
    engine::Ref<State> failState;
    engine::Ref<State> endingState;
};

class StateTransitionManager : public Singleton<StateTransitionManager> {
public:
    engine::Ref<StateMachineManager> stateMachineManager;
    StatesBank statesBank;

    // stateMachineManager.description.StartTransition(newState); an empty manager or
    // description is the engine's null-reference error.
    void SetState(State* newState);
    // At once when delay <= 0, else after delay seconds of scaled time.
    void SetState(State* newState, float delay);
    // The bank's asset for newState; a value outside States is an argument-out-of-range error.
    void SetState(States newState);
    // The same after the delay, newState mapped when it fires.
    void SetState(States newState, float delay);

    engine::Routine SetStateDelayed(engine::Ref<State> newState, float delay);
    engine::Routine SetStateDelayed(States newState, float delay);

    // The bank's asset for a state (possibly empty); throws for a value outside States.
    [[nodiscard]] State* StateFor(States newState) const;
};

}  // namespace game
