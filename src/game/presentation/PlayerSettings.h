// PlayerSettings: the player's own choices (steering sensitivity, volume, haptics, reduced motion,
// frame-rate cap), kept in the save under keys of their own beside the progress. Only the wipe
// (Reset::RESET_SAVED_SETTINGS, which deletes every key) takes them away, and then they read as
// their defaults.
//
// Process-wide, like the save: the values are read from the store once and kept; a read checks
// SaveData::Revision() and reads the store again only after it was written, wiped or swapped, so
// reading every frame costs a comparison. changed() is raised when a value that is read differs
// from the one kept (a setter, a wipe, another save).
//
// A stored value out of its range, or of the wrong type, is used clamped (or as the default when
// nothing can be made of it) with a warning naming the key; the entry itself is left as it is
// until the player changes the setting.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

namespace game {

class PlayerSettings {
public:
    PlayerSettings() = delete;

    enum class Setting { SteeringSensitivity, Volume, Haptics, ReducedMotion, FrameRateCap };

    inline static const std::string kSteeringSensitivityKey = "Settings_SteeringSensitivity";
    inline static const std::string kVolumeKey = "Settings_Volume";
    inline static const std::string kHapticsKey = "Settings_Haptics";
    inline static const std::string kReducedMotionKey = "Settings_ReducedMotion";
    inline static const std::string kFrameRateCapKey = "Settings_FrameRateCap";
    // Every one of them, for whoever must keep clear of them.
    inline static const std::string* const kKeys[] = {
        &kSteeringSensitivityKey, &kVolumeKey, &kHapticsKey, &kReducedMotionKey, &kFrameRateCapKey};

    // A multiplier on the steering's lateral gain.
    static constexpr float kDefaultSensitivity = 1.0f;
    static constexpr float kMinSensitivity = 0.5f;
    static constexpr float kMaxSensitivity = 2.0f;
    static constexpr float kSensitivityStep = 0.25f;
    // Percent.
    static constexpr int kDefaultVolume = 80;
    static constexpr int kMinVolume = 0;
    static constexpr int kMaxVolume = 100;
    static constexpr int kVolumeStep = 10;
    static constexpr bool kDefaultHaptics = true;
    static constexpr bool kDefaultReducedMotion = false;
    // Frames per second; 0 is uncapped.
    static constexpr int kDefaultFrameRateCap = 60;
    static constexpr int kFrameRateCaps[] = {30, 60, 120, 0};

    [[nodiscard]] static float steeringSensitivity();
    [[nodiscard]] static int volume();
    // The volume as a gain from 0 to 1.
    [[nodiscard]] static float volume01();
    [[nodiscard]] static bool haptics();
    // No slow motion, no freeze frames, no screen flashes.
    [[nodiscard]] static bool reducedMotion();
    [[nodiscard]] static int frameRateCap();

    // Each writes the store and raises changed() when the value differs. Values out of range are
    // clamped; a cap that is none of kFrameRateCaps becomes the nearest one that is.
    static void SetSteeringSensitivity(float multiplier);
    static void SetVolume(int percent);
    static void SetHaptics(bool on);
    static void SetReducedMotion(bool on);
    static void SetFrameRateCap(int fps);

    // The panel's buttons: one step up (+1) or down (-1), kept at the ends of the range (a value
    // between steps goes to the next step on that side). The cap steps through kFrameRateCaps in
    // their order; the switches go on for +1 and off for -1.
    static void Step(Setting setting, int direction);
    // A switch flipped; for the others, one step up, back to the lowest past the end.
    static void Toggle(Setting setting);
    // "1.25x", "80%", "On" / "Off", "60 fps" / "No cap".
    [[nodiscard]] static std::string Text(Setting setting);

    // Hands the settings the engine carries out to it: haptics on or off, and the target frame
    // rate (-1 for uncapped).
    static void Apply();

    [[nodiscard]] static engine::ActionList<>& changed();

    // The clamping behind the setters and the reads: nearest valid value.
    [[nodiscard]] static float ClampSensitivity(float multiplier);
    [[nodiscard]] static int ClampVolume(int percent);
    [[nodiscard]] static int ClampFrameRateCap(int fps);
};

// Puts the player's settings into effect in the scene: when the scene starts (after the level
// loader set its own frame rate) and whenever they change.
class PlayerSettingsApplier : public engine::Component {
public:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Listening<> changed_;
};

}  // namespace game
