// BasicStateBehaviour: raises the parent state's named events, "On" + name + "Enter" and
// "On" + name + "Exit", with the state's name. One asset may serve every state.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/levels/state_machine/IStateBehaviour.h"
#include "game/levels/state_machine/StateMachineRunner.h"

namespace game {

class BasicStateBehaviour : public IStateBehaviour {
public:
    engine::Ref<StateMachineRunner> Runner;

    [[nodiscard]] const std::string& Name() const override;
    void OnEnterState(IStateBehaviour& parentState) override;
    void OnExitState(IStateBehaviour& parentState) override;
    void Initialize(StateMachineRunner& runner) override { Runner = runner; }
};

}  // namespace game
