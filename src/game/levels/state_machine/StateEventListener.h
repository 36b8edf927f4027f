// StateEventListener: a state listener for one state, listening while enabled.
#pragma once

#include "engine/core/Ref.h"
#include "game/levels/state_machine/BaseStateEventListener.h"
#include "game/levels/state_machine/State.h"

namespace game {

class StateEventListener : public BaseStateEventListener {
public:
    engine::Ref<State> state;

    void OnEnable() override { RegisterStateEvents(state.get()); }
    void OnDisable() override { UnregisterStateEvents(); }
};

}  // namespace game
