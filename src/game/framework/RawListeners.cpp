/*
 * Subscribes each raw listener to its asset's boxed event on enable, with Raise as the handler
 * that feeds the action list.
 */
#include "game/framework/RawListeners.h"

namespace game {

void RawScriptableDataListener::OnEnable() {
    ScriptableData<>* data = m_data.get();
    if (!data) return;
    subscription_.Start(data->OnRawValueChange(),
                        Handler<const BoxedValue&>(this, &RawScriptableDataListener::Raise));
    // Subscribing calls no handler, so a listener enabled late gets the present value only through
    // this direct Raise.
    BoxedValue current;
    if (raiseWhenEnabled && data->TryGetRawValue(current)) Raise(current);
}

void RawScriptableEventListener::OnEnable() {
    BaseScriptableEvent& event = engine::Require(m_event.get(), "RawScriptableEventListener.m_event");
    subscription_.Start(event.OnRawInvoked(),
                        Handler<const BoxedValue&>(this, &RawScriptableEventListener::Raise));
}

}  // namespace game
