#include "game/utils/InvokeAfterDelay.h"

namespace game {

void InvokeAfterDelay::OnEnable() {
    pending_ = StartRoutine(CallAfterDelay());
}

void InvokeAfterDelay::OnDisable() {
    // Routines outlive a disabled component; this one must not.
    StopRoutine(pending_);
    pending_ = {};
}

engine::Routine InvokeAfterDelay::CallAfterDelay() {
    co_await engine::WaitSeconds(delay);
    pending_ = {};
    Call();
}

}  // namespace game
