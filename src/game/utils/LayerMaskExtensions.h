// Layer mask helpers: a mask holds one bit per scene object layer.
#pragma once

#include <cstdint>

namespace game {

class LayerMaskExtensions {
public:
    LayerMaskExtensions() = delete;

    // Whether bit `layer` is set; the layer is taken modulo 32 (layer 33 reads bit 1), as a
    // shift of a 32-bit mask does.
    [[nodiscard]] static constexpr bool HasLayer(uint32_t mask, int layer) noexcept {
        return (mask & (1u << (static_cast<unsigned>(layer) & 31u))) != 0;
    }
};

}  // namespace game
