// MatrixManager: the ending's particle burst. The effect only ever plays through Toggle, which
// emits for 0.2 s; particles already emitted live out.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleEffect.h"
#include "game/framework/Singleton.h"

namespace game {

class MatrixManager : public Singleton<MatrixManager> {
public:
    engine::Ref<engine::ParticleEffect> matrixParticle;

    // Plays matrixParticle (with its children) and starts DelayStop. Each call starts its own
    // DelayStop: a second Toggle within 0.2 s is cut short by the first one's stop.
    void Toggle();
    // Waits 0.2 s of scaled time, then stops the effect's emission (with its children).
    engine::Routine DelayStop();

    // Stops the effect's emission, so nothing plays before the first Toggle. Throws
    // NullReferenceError without an effect.
    void OnCreate() override;
};

}  // namespace game
