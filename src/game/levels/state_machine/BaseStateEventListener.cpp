#include "game/levels/state_machine/BaseStateEventListener.h"

#include "game/framework/EventProvider.h"

namespace game {

namespace {
using NameHandler = Handler<const NullableString&>;
const std::string kNoName;
}  // namespace

void BaseStateEventListener::RegisterStateEvents(const State* state) {
    if (!state) return;
    const IStateBehaviour::EventKeys& events = state->Events();
    if (onEnterState.wiredCount() > 0)
        EventProvider<NullableString>::RegisterEvent(
            events.enter, NameHandler(this, &BaseStateEventListener::EnterRaised));
    if (onExitState.wiredCount() > 0)
        EventProvider<NullableString>::RegisterEvent(
            events.exit, NameHandler(this, &BaseStateEventListener::ExitRaised));
}

void BaseStateEventListener::UnregisterStateEvents(const State* state) {
    if (!state) return;
    const IStateBehaviour::EventKeys& events = state->Events();
    EventProvider<NullableString>::UnregisterEvent(
        events.enter, NameHandler(this, &BaseStateEventListener::EnterRaised));
    EventProvider<NullableString>::UnregisterEvent(
        events.exit, NameHandler(this, &BaseStateEventListener::ExitRaised));
}

void BaseStateEventListener::EnterRaised(const NullableString& stateName) {
    OnEnterState(stateName ? *stateName : kNoName);
}

void BaseStateEventListener::ExitRaised(const NullableString& stateName) {
    OnExitState(stateName ? *stateName : kNoName);
}

}  // namespace game
