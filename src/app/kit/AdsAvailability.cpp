/*
 * Converts between the text form of advert availability and its mode and seconds, with the two
 * words checked before a number is tried.
 */
#include "app/kit/AdsAvailability.h"

#include <cstdio>

#include "app/cli/NumberText.h"

namespace app {

std::optional<AdsAvailability> AdsAvailability::Parse(std::string_view text) {
    if (text == "always") return AdsAvailability{Mode::Always, 0};
    if (text == "never") return AdsAvailability{Mode::Never, 0};
    const std::optional<float> seconds = ParseNumberIn(text, 0.0f, kMaxSeconds);
    if (!seconds) return std::nullopt;
    return AdsAvailability{Mode::AfterSeconds, *seconds};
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
    // %g drops trailing zeros, so 12 prints as "12" and 0.5 as "0.5"; it keeps six significant
    // digits, so 12345.67 becomes "12345.7".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

}  // namespace app
