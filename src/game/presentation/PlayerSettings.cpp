/*
 * Serves the player's settings from one cached copy of the saved values. Getters go through
 * Current, which reads the store again only when its revision has moved; setters clamp where there
 * is a range and go through Change, which writes the store and updates the cache together. Both
 * raise changed() after the cache is up to date, so a listener can call the getters at once. The
 * applier component listens to it and passes haptics and frame rate on to the engine.
 */
#include "game/presentation/PlayerSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "game/framework/DataBank.h"
#include "game/framework/SaveData.h"

namespace game {

namespace {

struct Values {
    float sensitivity = PlayerSettings::kDefaultSensitivity;
    int volume = PlayerSettings::kDefaultVolume;
    bool haptics = PlayerSettings::kDefaultHaptics;
    bool reducedMotion = PlayerSettings::kDefaultReducedMotion;
    int frameRateCap = PlayerSettings::kDefaultFrameRateCap;
    // Lets Current compare whole snapshots; a field added here takes part in change detection by
    // itself.
    bool operator==(const Values&) const = default;
};

struct Cache {
    Values values;
    bool loaded = false;
    // The store's revision at the last read or own write; it means nothing until loaded is true.
    std::uint64_t revision = 0;
    // A damaged entry is reported once, not again at every later write to the store.
    bool warned[std::size(PlayerSettings::kKeys)] = {};
};

void ResetForTests();

// The first call also registers the reset with DataBank; the static flag keeps that to a single
// registration.
Cache& GetCache() {
    static Cache cache;
    [[maybe_unused]] static const bool registered = (DataBank::RegisterStore(&ResetForTests), true);
    return cache;
}

// A fresh Cache is not loaded, so the next getter reads the store as if for the first time and
// raises no changed().
void ResetForTests() {
    GetCache() = Cache{};
}

using Setting = PlayerSettings::Setting;

// Whether the entry's damage was told; a sound read clears it, so a later damage is told again.
bool& Warned(Cache& c, Setting setting) {
    // The enum value is the index and the array is as long as kKeys, so a new Setting needs its
    // key added there too.
    return c.warned[static_cast<int>(setting)];
}

void Warn(Cache& c, Setting setting, const std::string& key, const std::string& found,
          const std::string& used) {
    bool& warned = Warned(c, setting);
    if (warned) return;
    warned = true;
    engine::Log::Warning("PlayerSettings: the save's \"" + key + "\" holds " + found + "; using " +
                         used + " (the entry is kept until the player changes the setting)");
}

std::string Show(int v) {
    return std::to_string(v);
}

// %g gives "0.5" where std::to_string would give "0.500000".
std::string Show(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// What a read gives for an entry that holds no integer (a text, a float).
constexpr int kUnreadable = INT_MIN;

// A number setting: an integer entry, or a float one for T = float. `range` names the valid
// values in the warning for one outside them.
template <class T>
T ReadNumber(Cache& c, Setting setting, const std::string& key, T fallback, T (*clamp)(T),
             const char* range) {
    // A setting the player never changed has no entry; that is normal and gives the default
    // without a warning.
    if (!SaveData::Store().HasKey(key)) return fallback;
    constexpr bool kFloat = std::is_same_v<T, float>;
    T raw;
    bool readable;
    if constexpr (kFloat) {
        // NaN as the fallback marks an entry that holds no number. The finite check also turns
        // away a stored infinity, which would otherwise clamp to an end of the range.
        raw = SaveData::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
        readable = std::isfinite(raw);
    } else {
        // An entry that really holds INT_MIN counts as unreadable too and gives the default.
        raw = SaveData::GetInt(key, kUnreadable);
        readable = raw != kUnreadable;
    }
    if (!readable) {
        Warn(c, setting, key, kFloat ? "no number" : "no integer", Show(fallback));
        return fallback;
    }
    // A stored volume of 150 is used as 100 and warned about; a stored 70 passes unchanged and
    // clears the warning flag.
    const T used = clamp(raw);
    if (used != raw)
        Warn(c, setting, key, Show(raw) + ", out of " + range, Show(used));
    else
        Warned(c, setting) = false;
    return used;
}

// There is no clamping for a switch: a stored 2 gives the default, not on.
bool ReadBool(Cache& c, Setting setting, const std::string& key, bool fallback) {
    if (!SaveData::Store().HasKey(key)) return fallback;
    const int raw = SaveData::GetInt(key, kUnreadable);
    if (raw == 0 || raw == 1) {
        Warned(c, setting) = false;
        return raw == 1;
    }
    Warn(c, setting, key, raw == kUnreadable ? "no integer" : std::to_string(raw) + ", not 0 or 1",
         fallback ? "on" : "off");
    return fallback;
}

void Read(Cache& c) {
    Values& v = c.values;
    v.sensitivity = ReadNumber(
        c, Setting::SteeringSensitivity, PlayerSettings::kSteeringSensitivityKey,
        PlayerSettings::kDefaultSensitivity, &PlayerSettings::ClampSensitivity, "0.5..2");
    v.volume =
        ReadNumber(c, Setting::Volume, PlayerSettings::kVolumeKey, PlayerSettings::kDefaultVolume,
                   &PlayerSettings::ClampVolume, "its range");
    v.haptics =
        ReadBool(c, Setting::Haptics, PlayerSettings::kHapticsKey, PlayerSettings::kDefaultHaptics);
    v.reducedMotion = ReadBool(c, Setting::ReducedMotion, PlayerSettings::kReducedMotionKey,
                               PlayerSettings::kDefaultReducedMotion);
    v.frameRateCap = ReadNumber(c, Setting::FrameRateCap, PlayerSettings::kFrameRateCapKey,
                                PlayerSettings::kDefaultFrameRateCap,
                                &PlayerSettings::ClampFrameRateCap, "its range");
    c.loaded = true;
    c.revision = SaveData::Revision();
}

// The values as the store has them now.
Cache& Current() {
    Cache& c = GetCache();
    if (c.loaded && c.revision == SaveData::Revision()) return c;
    // The first load has nothing to compare with, so it is not announced as a change even when the
    // save differs from the defaults.
    const bool hadValues = c.loaded;
    const Values before = c.values;
    Read(c);
    // Read has already stored the new revision, so a listener that calls a getter here gets the
    // cached values and does not start another read.
    if (hadValues && c.values != before) PlayerSettings::changed().Invoke();
    return c;
}

// Writes one setting through `write`, keeping what was read of the others.
template <class T, class W>
void Change(Setting setting, T Values::*member, T value, W write) {
    // Must come before the write: it picks up whatever else changed in the store. Taking over the
    // new revision below without it would hide those changes from later reads.
    Cache& c = Current();
    write();
    // The write moved the revision; adopting it spares the next getter a full read of values
    // already known.
    c.revision = SaveData::Revision();
    Warned(c, setting) = false;
    // The store is written even when the value is the same, which repairs a damaged entry: with
    // 150 stored, volume reads as 100, and setting 100 replaces the 150 without raising changed().
    if (c.values.*member == value) return;
    c.values.*member = value;
    PlayerSettings::changed().Invoke();
}

constexpr int kCapCount = static_cast<int>(std::size(PlayerSettings::kFrameRateCaps));

int CapIndex(int fps) {
    for (int i = 0; i < kCapCount; ++i)
        if (PlayerSettings::kFrameRateCaps[i] == fps) return i;
    // Index 1 is 60, the default cap. Values from frameRateCap() are in the list, since reads and
    // the setter both clamp to it.
    return 1;
}

}  // namespace

float PlayerSettings::steeringSensitivity() {
    return Current().values.sensitivity;
}
int PlayerSettings::volume() {
    return Current().values.volume;
}
float PlayerSettings::volume01() {
    return static_cast<float>(volume()) / 100.0f;
}
bool PlayerSettings::haptics() {
    return Current().values.haptics;
}
bool PlayerSettings::reducedMotion() {
    return Current().values.reducedMotion;
}
int PlayerSettings::frameRateCap() {
    return Current().values.frameRateCap;
}

float PlayerSettings::ClampSensitivity(float multiplier) {
    // std::clamp would hand NaN back, as its comparisons with NaN are false.
    if (std::isnan(multiplier)) return kDefaultSensitivity;
    return std::clamp(multiplier, kMinSensitivity, kMaxSensitivity);
}

int PlayerSettings::ClampVolume(int percent) {
    return std::clamp(percent, kMinVolume, kMaxVolume);
}

int PlayerSettings::ClampFrameRateCap(int fps) {
    // Zero means uncapped and is kept as it is; by distance alone it would become 30.
    if (fps == 0) return 0;
    // In 64 bits: a save may hold any int, and cap - INT_MIN does not fit in one.
    const auto distance = [fps](int cap) { return std::llabs(std::int64_t{cap} - fps); };
    // The strict comparison gives a tie to the earlier cap: 45 becomes 30 and 90 becomes 60.
    // Negative values become 30. The search must start from a cap other than 0.
    int best = kFrameRateCaps[0];
    for (int cap : kFrameRateCaps)
        if (cap != 0 && distance(cap) < distance(best)) best = cap;
    return best;
}

void PlayerSettings::SetSteeringSensitivity(float multiplier) {
    const float v = ClampSensitivity(multiplier);
    Change(Setting::SteeringSensitivity, &Values::sensitivity, v,
           [v] { SaveData::SetFloat(kSteeringSensitivityKey, v); });
}

void PlayerSettings::SetVolume(int percent) {
    const int v = ClampVolume(percent);
    Change(Setting::Volume, &Values::volume, v, [v] { SaveData::SetInt(kVolumeKey, v); });
}

void PlayerSettings::SetHaptics(bool on) {
    Change(Setting::Haptics, &Values::haptics, on, [on] { SaveData::SetBool(kHapticsKey, on); });
}

void PlayerSettings::SetReducedMotion(bool on) {
    Change(Setting::ReducedMotion, &Values::reducedMotion, on,
           [on] { SaveData::SetBool(kReducedMotionKey, on); });
}

void PlayerSettings::SetFrameRateCap(int fps) {
    const int v = ClampFrameRateCap(fps);
    Change(Setting::FrameRateCap, &Values::frameRateCap, v,
           [v] { SaveData::SetInt(kFrameRateCapKey, v); });
}

void PlayerSettings::Step(Setting setting, int direction) {
    if (direction == 0) return;
    const bool up = direction > 0;
    switch (setting) {
        case Setting::SteeringSensitivity: {
            // Steps counted from 0, with some slack for a value stored a hair off its step.
            const float steps = steeringSensitivity() / kSensitivityStep;
            // At 1.1 steps is 4.4: up gives 5, so 1.25, and down gives 4, so 1.0. At exactly 1.0
            // steps is 4, giving 1.25 or 0.75. Going past an end is left to the setter's clamp.
            const float next = up ? std::floor(steps + 1e-3f) + 1 : std::ceil(steps - 1e-3f) - 1;
            SetSteeringSensitivity(next * kSensitivityStep);
            break;
        }
        case Setting::Volume: {
            const int v = volume();
            // From 85 up gives 90 and down gives 80; from 80 they give 90 and 70. Down from 0 asks
            // for -10, which the setter clamps back to 0.
            SetVolume(
                up ? (v / kVolumeStep + 1) * kVolumeStep
                   : (v % kVolumeStep == 0 ? v - kVolumeStep : v / kVolumeStep * kVolumeStep));
            break;
        }
        case Setting::Haptics:
            SetHaptics(up);
            break;
        case Setting::ReducedMotion:
            SetReducedMotion(up);
            break;
        case Setting::FrameRateCap: {
            // No cap is the last entry, so up from 120 reaches it and another step up stays there.
            const int i = std::clamp(CapIndex(frameRateCap()) + (up ? 1 : -1), 0, kCapCount - 1);
            SetFrameRateCap(kFrameRateCaps[i]);
            break;
        }
    }
}

void PlayerSettings::Toggle(Setting setting) {
    switch (setting) {
        case Setting::Haptics:
            SetHaptics(!haptics());
            return;
        case Setting::ReducedMotion:
            SetReducedMotion(!reducedMotion());
            return;
        case Setting::SteeringSensitivity:
            // Only the maximum itself wraps to the minimum; from 1.9 the step goes to 2 first.
            if (steeringSensitivity() >= kMaxSensitivity)
                SetSteeringSensitivity(kMinSensitivity);
            else
                Step(setting, +1);
            return;
        case Setting::Volume:
            if (volume() >= kMaxVolume)
                SetVolume(kMinVolume);
            else
                Step(setting, +1);
            return;
        case Setting::FrameRateCap:
            // The modulo takes no cap, at index 3, back to 30 at index 0.
            SetFrameRateCap(kFrameRateCaps[(CapIndex(frameRateCap()) + 1) % kCapCount]);
            return;
    }
}

std::string PlayerSettings::Text(Setting setting) {
    switch (setting) {
        case Setting::SteeringSensitivity: {
            // 1.25 stays "1.25x", 1.5 loses one zero, and 1 is cut from "1.00" to "1." and then to
            // "1x". The point stops the loop, so zeros before it are kept.
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(steeringSensitivity()));
            std::string shown = text;
            while (shown.back() == '0') shown.pop_back();
            if (shown.back() == '.') shown.pop_back();
            return shown + "x";
        }
        case Setting::Volume:
            return std::to_string(volume()) + "%";
        case Setting::Haptics:
            return haptics() ? "On" : "Off";
        case Setting::ReducedMotion:
            return reducedMotion() ? "On" : "Off";
        case Setting::FrameRateCap:
            return frameRateCap() == 0 ? "No cap" : std::to_string(frameRateCap()) + " fps";
    }
    return {};
}

void PlayerSettings::Apply() {
    engine::Haptics::SetEnabled(haptics());
    engine::Time::SetTargetFrameRate(frameRateCap() == 0 ? -1 : frameRateCap());
}

engine::ActionList<>& PlayerSettings::changed() {
    static engine::ActionList<> list;
    return list;
}

// Listening alone would only bring later changes; this puts the values already in the save into
// effect.
void PlayerSettingsApplier::OnStart() {
    PlayerSettings::Apply();
}

void PlayerSettingsApplier::OnEnable() {
    changed_.Listen(PlayerSettings::changed(), [] { PlayerSettings::Apply(); });
}

void PlayerSettingsApplier::OnDisable() {
    changed_.Stop();
}

}  // namespace game
