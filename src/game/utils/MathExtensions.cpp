/*
 * Maps a value between ranges through its clamped fraction of the old one.
 */
#include "game/utils/MathExtensions.h"

#include "engine/math/Math.h"

namespace game {

float MathExtensions::Remap(float input, float oldLow, float oldHigh, float newLow,
                            float newHigh) noexcept {
    const float f = engine::Mathf::InverseLerp(oldLow, oldHigh, input);
    // Remapping 5 from 0..10 to 100..200 has f = 0.5 and gives 150.
    return newLow + (newHigh - newLow) * f;
}

}  // namespace game
