// MultiStateEventListener: a state listener for each state of its list, in list order, while
// enabled.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/levels/state_machine/BaseStateEventListener.h"
#include "game/levels/state_machine/State.h"

namespace game {

class MultiStateEventListener : public BaseStateEventListener {
public:
    std::vector<engine::Ref<State>> states;

    void OnEnable() override {
        for (const auto& s : states) RegisterStateEvents(s.get());
    }
    void OnDisable() override { UnregisterStateEvents(); }
};

}  // namespace game
