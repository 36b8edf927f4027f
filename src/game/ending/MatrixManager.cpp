/*
 * Stops the effect at creation; Toggle then plays it and leaves the stop to a DelayStop routine it
 * starts.
 */
#include "game/ending/MatrixManager.h"

namespace game {

namespace {
constexpr float kBurstSeconds = 0.2f;
}

void MatrixManager::OnCreate() {
    matrixParticle->Stop();
}

void MatrixManager::Toggle() {
    matrixParticle->Play();
    StartRoutine(DelayStop());
}

engine::Routine MatrixManager::DelayStop() {
    co_await engine::WaitSeconds(kBurstSeconds);
    matrixParticle->Stop();
}

}  // namespace game
