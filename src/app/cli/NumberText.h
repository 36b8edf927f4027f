// A number typed on the command line: the whole text, nothing before or after it.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/core/NumberChars.h"

namespace app {

// `text` read as a number from `min` to `max` (and finite, for a floating-point one); nothing
// for anything else.
template <class T>
[[nodiscard]] std::optional<T> ParseNumberIn(std::string_view text, T min, T max) {
    T v{};
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = engine::FloatFromChars(text.data(), end, v);
    else
        r = std::from_chars(text.data(), end, v);
    const auto [p, ec] = r;
    if (ec != std::errc() || p != end || !(v >= min && v <= max)) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace app
