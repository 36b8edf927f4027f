// Phone vibration pulses. The platform layer installs the device that plays them; every pulse
// played is also kept in a short log that tests read.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

enum class HapticPulse { Light, Medium, Heavy, Success };

const char* ToString(HapticPulse pulse);

// Main thread only. While switched off (a player setting), pulses are neither played nor logged.
class Haptics {
public:
    using Device = std::function<void(HapticPulse)>;

    static void Light() { Play(HapticPulse::Light); }
    static void Medium() { Play(HapticPulse::Medium); }
    static void Heavy() { Play(HapticPulse::Heavy); }
    static void Success() { Play(HapticPulse::Success); }
    static void Play(HapticPulse pulse);

    static void SetEnabled(bool enabled);
    [[nodiscard]] static bool enabled();
    // Where pulses go besides the log; an empty device plays nothing (headless runs).
    static void SetDevice(Device device);

    // Pulses played, oldest first; only the most recent kMaxRecorded are kept.
    [[nodiscard]] static const std::vector<HapticPulse>& Recorded();
    static void ClearRecorded();
    static constexpr size_t kMaxRecorded = 256;
};

}  // namespace engine
