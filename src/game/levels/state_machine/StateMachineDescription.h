// StateMachineDescription: a state machine as designers author it. A StateMachineManager in the
// scene runs it; requests go through the description to whichever runner runs it now.
//
// The runner is held by handle: it reads empty once the manager that owns it is gone, and a
// request then is ignored, as one made before any manager started.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/EventProvider.h"
#include "game/framework/KeyedEvent.h"
#include "game/levels/state_machine/IStateMachineDescription.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateMachineRunner.h"
#include "game/levels/state_machine/StateTransition.h"

namespace game {

// "On" + description name + "Transition", carrying the transition taken.
using TransitionEvent = KeyedEvent<EventProvider<StateTransition>, const StateTransition&>;

class StateMachineDescription : public IStateMachineDescription {
public:
    std::vector<StateTransition> _stateTransitions;
    engine::Ref<State> _startingState;
    engine::Ref<State> _defaultState;
    // The runner now executing this description; run-time only.
    engine::Ref<StateMachineRunner> _currentRunner;

    [[nodiscard]] const std::string& Name() const override { return name; }
    [[nodiscard]] std::vector<IStateBehaviour*> States() const override;
    [[nodiscard]] const std::vector<StateTransition>& StateTransitions() const override {
        return _stateTransitions;
    }
    [[nodiscard]] IStateBehaviour* StartingState() const override { return _startingState.get(); }
    [[nodiscard]] IStateBehaviour* DefaultState() const override { return _defaultState.get(); }

    [[nodiscard]] StateMachineRunner* Runner() const { return _currentRunner.get(); }
    void SetRunner(StateMachineRunner* runner) { _currentRunner = runner; }

    // The runner's StartTransition; nothing without a runner.
    void StartTransition(IStateBehaviour* newState);

    // Made once per name, so announcing a transition builds no text.
    [[nodiscard]] const DataKey& TransitionKey() const;
    [[nodiscard]] TransitionEvent OnTransition() const { return TransitionEvent(TransitionKey()); }

private:
    mutable DataKey transitionKey_;
    mutable std::string keyMadeFor_;
    mutable bool keyMade_ = false;
};

}  // namespace game
