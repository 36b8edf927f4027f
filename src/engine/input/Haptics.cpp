#include "engine/input/Haptics.h"

namespace engine {

namespace {
struct HapticsState {
    // The whole record's room from the start, so pulses allocate nothing.
    HapticsState() { recorded.reserve(Haptics::kMaxRecorded); }
    bool enabled = true;
    Haptics::Device device;
    std::vector<HapticPulse> recorded;
};
// Built before main rather than on the first pulse, which comes mid-race and must not allocate.
HapticsState g_state;
HapticsState& State() {
    return g_state;
}
}  // namespace

const char* ToString(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light:
            return "Light";
        case HapticPulse::Medium:
            return "Medium";
        case HapticPulse::Heavy:
            return "Heavy";
        case HapticPulse::Success:
            return "Success";
    }
    return "?";
}

void Haptics::Play(HapticPulse pulse) {
    HapticsState& s = State();
    if (!s.enabled) return;
    if (s.recorded.size() >= kMaxRecorded) s.recorded.erase(s.recorded.begin());
    s.recorded.push_back(pulse);
    if (s.device) s.device(pulse);
}

void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Haptics::enabled() {
    return State().enabled;
}
void Haptics::SetDevice(Device device) {
    State().device = std::move(device);
}
const std::vector<HapticPulse>& Haptics::Recorded() {
    return State().recorded;
}
void Haptics::ClearRecorded() {
    State().recorded.clear();
}

}  // namespace engine
