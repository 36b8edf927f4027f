// SkinColorExplosion: the scene's one burst of colour particles, which a colour zone plays in its
// own colour when the player touches it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleEffect.h"
#include "game/framework/Singleton.h"

namespace game {

class SkinColorExplosion : public Singleton<SkinColorExplosion> {
public:
    // The effect on this object, taken when it is first active.
    engine::Ref<engine::ParticleEffect> ps;

    void OnStart() override { ps = GetComponent<engine::ParticleEffect>(); }

    // Sets the burst's start colour to `c` and plays it. Throws NullReferenceError when this
    // object has no ParticleEffect (a bare instance made by Instance has none).
    void Toggle(engine::Color c);
};

}  // namespace game
