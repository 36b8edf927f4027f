// StateTransition: one authored edge of a state machine, a record in its description's list.
// Automatic transitions are taken when any of their conditions holds, manual ones on request.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/levels/state_machine/IStateMachineTransitionCompare.h"
#include "game/levels/state_machine/State.h"

namespace game {

enum class TransitionMode { Automatic = 0, Manual = 1, AutomaticAndManual = 2 };

struct StateTransition {
    engine::Ref<State> startState;
    engine::Ref<State> endState;
    TransitionMode transitionMode = TransitionMode::Automatic;
    std::vector<engine::Ref<IStateMachineTransitionCompare>> transitionConditions;

    // At least one condition holds; without conditions, never.
    [[nodiscard]] bool ShouldTransition() const {
        for (const auto& c : transitionConditions)
            if (c && c->Value()) return true;
        return false;
    }
    void Initialize() {
        for (const auto& c : transitionConditions)
            if (c) c->Initialize();
    }
};

}  // namespace game
