// When the stand-in publisher kit has an advert to show: always, never, or once some seconds of
// real time have passed since the kit started and again that long after each advert closed, as a
// real kit takes a while to load the next one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

struct AdsAvailability {
    enum class Mode { Always, Never, AfterSeconds };
    Mode mode = Mode::Always;
    float seconds = 0;  // AfterSeconds only

    // A day: more is surely a slip of the keyboard.
    static constexpr float kMaxSeconds = 86400;

    // "always", "never" or seconds from 0 to kMaxSeconds ("12", "0.5"); nothing for anything
    // else.
    [[nodiscard]] static std::optional<AdsAvailability> Parse(std::string_view text);
    // The form Parse reads.
    [[nodiscard]] std::string ToString() const;
};

}  // namespace app
