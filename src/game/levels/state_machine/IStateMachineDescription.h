// IStateMachineDescription: the authored shape of a state machine (its transitions, the state it
// starts in and the state every request may fall back to).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace game {

class IStateBehaviour;
struct StateTransition;

class IStateMachineDescription : public engine::Asset {
public:
    [[nodiscard]] virtual const std::string& Name() const = 0;
    // Every state a transition starts or ends at, then the starting and the default state, once
    // each and without empty ones; built on each call.
    [[nodiscard]] virtual std::vector<IStateBehaviour*> States() const = 0;
    [[nodiscard]] virtual const std::vector<StateTransition>& StateTransitions() const = 0;
    [[nodiscard]] virtual IStateBehaviour* StartingState() const = 0;
    [[nodiscard]] virtual IStateBehaviour* DefaultState() const = 0;
};

}  // namespace game
