// StateTransitionListener: runs designer-wired actions when its state machine takes the
// transition from startState to endState. It listens only if the description has a runner when
// it is enabled; it stops listening when disabled, whatever became of the runner meanwhile.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/Subscription.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateMachineDescription.h"

namespace game {

class StateTransitionListener : public engine::Component {
public:
    engine::Ref<StateMachineDescription> stateMachine;
    engine::Ref<State> startState;
    engine::Ref<State> endState;
    engine::ActionList<const StateTransition&> onTransition;

    void OnEnable() override;
    void OnDisable() override { subscription_.Stop(); }
    void OnDestroy() override { subscription_.Stop(); }

    // Runs onTransition when the transition goes from startState to endState (the same assets).
    void OnTransitionEvent(const StateTransition& transition);

private:
    Subscription<TransitionEvent> subscription_;
};

}  // namespace game
