/*
 * Recolours the one shared particle effect, then plays it.
 */
#include "game/ending/SkinColorExplosion.h"

namespace game {

void SkinColorExplosion::Toggle(engine::Color c) {
    engine::ParticleEffect& burst = *ps;
    burst.startColor = c;
    burst.Play();
}

}  // namespace game
