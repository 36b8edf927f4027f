/*
 * Turns a state's keyed enter and exit events into calls on the two wired action lists.
 * RegisterStateEvents subscribes, the private handlers unwrap the nullable name, and
 * UnregisterStateEvents drops all the subscriptions together.
 */
#include "game/levels/state_machine/BaseStateEventListener.h"

namespace game {

namespace {
using NameHandler = Handler<const NullableString&>;
// Handed on in place of a null state name, since the action lists take a string reference.
const std::string kNoName;
}  // namespace

void BaseStateEventListener::RegisterStateEvents(const State* state) {
    if (!state) return;
    const IStateBehaviour::EventKeys& events = state->Events();
    // Registering several states adds to the same list, and wiring is looked at only here.
    if (onEnterState.wiredCount() > 0)
        subscriptions_.emplace_back().Start(
            NameEvent(events.enter), NameHandler(this, &BaseStateEventListener::EnterRaised));
    if (onExitState.wiredCount() > 0)
        subscriptions_.emplace_back().Start(NameEvent(events.exit),
                                            NameHandler(this, &BaseStateEventListener::ExitRaised));
}

void BaseStateEventListener::UnregisterStateEvents() {
    // Each subscription unsubscribes as it is destroyed.
    subscriptions_.clear();
}

void BaseStateEventListener::EnterRaised(const NullableString& stateName) {
    OnEnterState(stateName ? *stateName : kNoName);
}

void BaseStateEventListener::ExitRaised(const NullableString& stateName) {
    OnExitState(stateName ? *stateName : kNoName);
}

}  // namespace game
