// NestedState: a behaviour that runs another state's behaviours inside its own state, which
// see the nested state as their parent (so its named events are the nested state's).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/levels/state_machine/IStateBehaviour.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateMachineRunner.h"

namespace game {

class NestedState : public IStateBehaviour {
public:
    engine::Ref<State> state;
    engine::Ref<StateMachineRunner> Runner;

    // "Nested" followed by the nested state's name.
    [[nodiscard]] const std::string& Name() const override;
    void OnEnterState(IStateBehaviour& parentState) override {
        if (State* s = state.get()) s->OnEnterState(parentState);
    }
    void OnExitState(IStateBehaviour& parentState) override {
        if (State* s = state.get()) s->OnExitState(parentState);
    }
    void Initialize(StateMachineRunner& runner) override { Runner = runner; }

private:
    mutable std::string nestedName_;  // the nested state's name Name() was made from
    mutable std::string name_ = "Nested";
};

}  // namespace game
