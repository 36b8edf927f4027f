// BaseStateEventListener: runs designer-wired actions on the named enter and exit events of
// states. It subscribes only the lists designers wired something to: a target added by code
// later does not make it listen.
#pragma once

#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "game/framework/DataTraits.h"
#include "game/levels/state_machine/State.h"

namespace game {

class BaseStateEventListener : public engine::Component {
public:
    // Called with the state's name.
    engine::ActionList<const std::string&> onEnterState;
    engine::ActionList<const std::string&> onExitState;

    // Subscribes to "On" + name + "Enter" if onEnterState is wired, and to "On" + name + "Exit"
    // if onExitState is. Nothing for an empty state.
    void RegisterStateEvents(const State* state);
    // Unsubscribes from both, whether subscribed or not. Nothing for an empty state.
    void UnregisterStateEvents(const State* state);

    void OnEnterState(const std::string& stateName) { onEnterState.Invoke(stateName); }
    void OnExitState(const std::string& stateName) { onExitState.Invoke(stateName); }

protected:
    BaseStateEventListener() = default;

private:
    void EnterRaised(const NullableString& stateName);
    void ExitRaised(const NullableString& stateName);
};

}  // namespace game
