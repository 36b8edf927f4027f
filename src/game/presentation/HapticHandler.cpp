/*
 * Drops, rather than queues, a pulse that comes too early; a dropped pulse leaves the running
 * count untouched.
 */
#include "game/presentation/HapticHandler.h"

#include "engine/core/Time.h"

namespace game {

void HapticHandler::OnUpdate() {
    timeSinceLastHaptic += engine::Time::unscaledDeltaTime();
}

void HapticHandler::Send(engine::HapticPulse pulse) {
    if (timeSinceLastHaptic < kMinSpacing) return;
    engine::Haptics::Play(pulse);
    timeSinceLastHaptic = 0;
}

}  // namespace game
