#include "app/kit/AdsAvailability.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

std::optional<AdsAvailability> AdsAvailability::Parse(std::string_view text) {
    if (text == "always") return AdsAvailability{Mode::Always, 0};
    if (text == "never") return AdsAvailability{Mode::Never, 0};
    float seconds = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, seconds);
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaxSeconds)
        return std::nullopt;
    return AdsAvailability{Mode::AfterSeconds, seconds};
}

std::string AdsAvailability::ToString() const {
    switch (mode) {
        case Mode::Always:
            return "always";
        case Mode::Never:
            return "never";
        case Mode::AfterSeconds:
            break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

}  // namespace app
