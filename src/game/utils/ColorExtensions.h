// Colour helpers.
#pragma once

#include "engine/math/Math.h"

namespace game {

class ColorExtensions {
public:
    ColorExtensions() = delete;

    // Works on a copy, so the caller's colour keeps its alpha; the new alpha isn't clamped.
    [[nodiscard]] static engine::Color WithAlpha(engine::Color color, float alpha) noexcept {
        color.a = alpha;
        return color;
    }
};

}  // namespace game
