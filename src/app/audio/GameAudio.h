// GameAudio: the game's sound, whole: the clips synthesised at start-up, the mixer, the device
// and the listeners that play the game's moments (GameSounds). Without a device (see
// AudioDevice) it is silent and everything else works the same: playing is then nothing.
//
//   auto audio = app::GameAudio::Open();   // after the window; before the game's frames
//   audio->FollowThePlayer();              // once the save is open: the player's volume, and
//                                          // silence while the game is paused
//
// Everything here is for the game's thread. SDL's audio must not be shut down from outside
// (SDL_Quit) while this lives.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/audio/AudioDevice.h"
#include "app/audio/GameSounds.h"
#include "app/audio/Sound.h"
#include "app/audio/SoundMixer.h"
#include "engine/core/ActionList.h"

namespace app {

class GameAudio final : public SoundOutput {
public:
    // Never null; silent without a device.
    [[nodiscard]] static std::unique_ptr<GameAudio> Open();
    ~GameAudio() override;
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    // Master volume 0..1 (clamped); 1 at first.
    void SetVolume(float v01);
    [[nodiscard]] float volume() const { return mixer_.volume(); }
    // Silences everything at once while set; what plays meanwhile goes on unheard.
    void SetMuted(bool muted);
    [[nodiscard]] bool muted() const { return mixer_.muted(); }
    // From now on the volume is the player's setting (game::PlayerSettings, read now and on
    // every change) and the sound is muted while the game is paused (PresentationEvents::paused).
    void FollowThePlayer();
    // Whether a device plays the mix.
    [[nodiscard]] bool hasDevice() const { return device_ != nullptr; }

    // Plays `sound` over whatever plays (nothing without a device).
    void Play(Sound sound) override;
    // The synthesised clip of `sound`, at SoundSynth::kSampleRate.
    [[nodiscard]] std::span<const float> clip(Sound sound) const;

private:
    GameAudio();

    std::array<std::vector<float>, kSoundCount> clips_;
    SoundMixer mixer_;
    // After the clips and the mixer it plays from, so it closes first.
    std::unique_ptr<AudioDevice> device_;
    std::optional<GameSounds> sounds_;
    engine::Listening<> settingsChanged_;
    engine::Listening<bool> paused_;
};

}  // namespace app
