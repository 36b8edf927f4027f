/*
 * Synthesises the clips up front and plays them by handing spans of that memory to the mixer,
 * which the device pulls from. GameSounds calls Play on game events, while FollowThePlayer ties
 * volume and mute to the player's settings and the pause event.
 */
#include "app/audio/GameAudio.h"

#include "app/audio/SoundSynth.h"
#include "game/presentation/PlayerSettings.h"
#include "game/presentation/PresentationEvents.h"

namespace app {

GameAudio::GameAudio() {
    for (size_t i = 0; i < kSoundCount; ++i)
        clips_[i] = SoundSynth::Make(static_cast<Sound>(i), SoundSynth::kSampleRate);
}

GameAudio::~GameAudio() = default;

std::unique_ptr<GameAudio> GameAudio::Open() {
    std::unique_ptr<GameAudio> audio(new GameAudio());
    audio->device_ = AudioDevice::Open(audio->mixer_, SoundSynth::kSampleRate);
    audio->sounds_.emplace(*audio);
    return audio;
}

void GameAudio::SetVolume(float v01) {
    mixer_.SetVolume(v01);
}

void GameAudio::SetMuted(bool muted) {
    mixer_.SetMuted(muted);
}

void GameAudio::FollowThePlayer() {
    // Applied once here because the listener below hears only later changes.
    SetVolume(game::PlayerSettings::volume01());
    settingsChanged_.Listen(game::PlayerSettings::changed(),
                            [this] { SetVolume(game::PlayerSettings::volume01()); });
    paused_.Listen(game::PresentationEvents::paused(), [this](bool paused) { SetMuted(paused); });
}

void GameAudio::Play(Sound sound) {
    // Without a device nothing pulls the mixer, so a clip given to it would never be consumed.
    if (device_) mixer_.Play(clip(sound));
}

std::span<const float> GameAudio::clip(Sound sound) const {
    const size_t i = static_cast<size_t>(sound);
    // A value outside the enum gives an empty span; a negative one becomes a huge index in the
    // cast and fails the same test.
    return i < kSoundCount ? std::span<const float>(clips_[i]) : std::span<const float>();
}

}  // namespace app
