// FlowEvents: the game's flow as seen from outside the scene (the headless bot's log, tests):
// every state a state machine makes current, its starting state included, announced once it is
// current. Process-wide, like RunEvents: whoever adds a listener removes it before it goes.
// Announcing costs no allocation; the texts are valid during the call.
#pragma once

#include <string_view>

#include "engine/core/ActionList.h"

namespace game {

class FlowEvents {
public:
    FlowEvents() = delete;

    struct StateEntered {
        std::string_view machine;  // the description's name
        std::string_view state;
    };

    [[nodiscard]] static engine::ActionList<const StateEntered&>& stateEntered();
};

}  // namespace game
