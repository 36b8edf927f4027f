// A number typed on the command line: the whole text, nothing before or after it.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace app {

// `text` read as a number from `min` to `max` (and finite, for a floating-point one); nothing
// for anything else.
template <class T>
[[nodiscard]] std::optional<T> ParseNumberIn(std::string_view text, T min, T max) {
    T v{};
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || !(v >= min && v <= max)) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace app
