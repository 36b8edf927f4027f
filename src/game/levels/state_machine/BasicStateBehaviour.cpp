/*
 * Raises enter and exit through the string event provider, taking both key and payload from the
 * parent state's Events, so a BaseStateEventListener subscribed under that key hears them.
 */
#include "game/levels/state_machine/BasicStateBehaviour.h"

#include "game/framework/EventProvider.h"

namespace game {

const std::string& BasicStateBehaviour::Name() const {
    // Static because the caller receives a reference that must outlive the call.
    static const std::string kName = "BasicStateBehaviour";
    return kName;
}

void BasicStateBehaviour::OnEnterState(IStateBehaviour& parentState) {
    const EventKeys& events = parentState.Events();
    EventProvider<NullableString>::Invoke(events.enter, events.name);
}

void BasicStateBehaviour::OnExitState(IStateBehaviour& parentState) {
    const EventKeys& events = parentState.Events();
    EventProvider<NullableString>::Invoke(events.exit, events.name);
}

}  // namespace game
