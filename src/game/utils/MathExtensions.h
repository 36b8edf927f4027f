// Small numeric helpers the game's components share.
#pragma once

namespace game {

class MathExtensions {
public:
    MathExtensions() = delete;

    // `input` taken from [oldLow, oldHigh] to [newLow, newHigh], clamped to the new range; an
    // empty old range maps everything to newLow.
    [[nodiscard]] static float Remap(float input, float oldLow, float oldHigh, float newLow,
                                     float newHigh) noexcept;
};

}  // namespace game
