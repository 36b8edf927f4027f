// BaseStateEventListener: runs designer-wired actions on the named enter and exit events of
// states. It subscribes only the lists designers wired something to: a target added by code
// later does not make it listen. Each subscription is remembered with its key, so it is undone
// even when the state was renamed, replaced or destroyed meanwhile.
#pragma once

#include <list>
#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "game/framework/DataTraits.h"
#include "game/framework/EventProvider.h"
#include "game/framework/KeyedEvent.h"
#include "game/framework/Subscription.h"
#include "game/levels/state_machine/State.h"

namespace game {

class BaseStateEventListener : public engine::Component {
public:
    // Called with the state's name.
    engine::ActionList<const std::string&> onEnterState;
    engine::ActionList<const std::string&> onExitState;

    // Subscribes to "On" + name + "Enter" if onEnterState is wired, and to "On" + name + "Exit"
    // if onExitState is. Nothing for an empty state. A key subscribed twice calls once.
    void RegisterStateEvents(const State* state);
    // Unsubscribes from every key RegisterStateEvents subscribed to, as the key was then.
    void UnregisterStateEvents();

    void OnEnterState(const std::string& stateName) { onEnterState.Invoke(stateName); }
    void OnExitState(const std::string& stateName) { onExitState.Invoke(stateName); }

protected:
    BaseStateEventListener() = default;

private:
    using NameEvent = KeyedEvent<EventProvider<NullableString>, const NullableString&>;

    void EnterRaised(const NullableString& stateName);
    void ExitRaised(const NullableString& stateName);

    // A list, as a subscription does not move; filled when enabled, not per frame.
    std::list<Subscription<NameEvent>> subscriptions_;
};

}  // namespace game
