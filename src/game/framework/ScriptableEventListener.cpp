/*
 * Starts listening on enable; Start drops any earlier subscription first, so enabling twice never
 * raises twice.
 */
#include "game/framework/ScriptableEventListener.h"

namespace game {

void ScriptableEventListener::OnEnable() {
    ScriptableEvent& event = engine::Require(m_event.get(), "ScriptableEventListener.m_event");
    subscription_.Start(event.OnInvoked(), Handler<>(this, &ScriptableEventListener::Raise));
}

}  // namespace game
