// State: a state of the game's flow, authored as an asset whose name is the state's name. Entering
// or leaving it passes the news to its behaviours in list order; a BasicStateBehaviour among them
// is what raises the named enter and exit events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/levels/state_machine/IStateBehaviour.h"

namespace game {

class State : public IStateBehaviour {
public:
    std::vector<engine::Ref<IStateBehaviour>> stateBehaviours;

    [[nodiscard]] const std::string& Name() const override { return name; }
    // Each behaviour is told with this state as its parent, whatever parent this one was given.
    void OnEnterState(IStateBehaviour& parentState) override;
    void OnExitState(IStateBehaviour& parentState) override;
    void Initialize(StateMachineRunner& runner) override;
};

}  // namespace game
