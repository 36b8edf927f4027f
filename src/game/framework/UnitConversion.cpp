#include "game/framework/UnitConversion.h"

#include <cmath>
#include <string_view>

#include "game/framework/StringFast.h"

namespace game {

namespace {
// Main thread only, like every caller.
StringFast& SharedBuffer() {
    static StringFast buffer(32);
    return buffer;
}
std::string_view g_unit;
}  // namespace

std::string UnitConversion::ConvertNumber(float nb) {
    g_unit = "";
    float divisor = 1;
    if (nb >= 1000) {
        g_unit = "K";
        divisor = 1000;
        if (nb >= 1000000) {
            g_unit = "M";
            divisor = 1000000;
            if (nb >= 1000000000) {
                g_unit = "B";
                divisor = 1000000000;
            }
        }
    }
    float q = nb / divisor;
    float r = static_cast<float>(std::nearbyint(static_cast<double>(q) * 10.0) / 10.0);
    StringFast& buffer = SharedBuffer();
    buffer.Clear();
    buffer.Append(r);
    buffer.Append(g_unit);
    return buffer.ToString();
}

std::string UnitConversion::PriceText(char sign, int value) {
    // Appended piece by piece: GCC 12 at -O3 takes `"+" + std::string` for an overlapping copy
    // and warns (-Wrestrict).
    std::string text(1, sign);
    text += ConvertNumber(static_cast<float>(value));
    text += '$';
    return text;
}

}  // namespace game
