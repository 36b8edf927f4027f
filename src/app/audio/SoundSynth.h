// SoundSynth: the game's sound effects made from nothing at start-up, so the game ships no audio
// files. Each is a short mono clip of floats within [-1, 1]; the noise in them comes from a
// generator with a fixed seed per sound, so a clip is the same on every start.
#pragma once

#include <vector>

#include "app/audio/Sound.h"

namespace app {

class SoundSynth {
public:
    SoundSynth() = delete;

    // The rate the game plays at (the device converts when its own differs).
    static constexpr int kSampleRate = 48000;

    // The clip of `sound` at `sampleRate` frames a second (8000 or more): never empty, peaking
    // at a half or less, so two sounds at once do not clip (each sound has its own loudness, the
    // clicks and coins quieter than the rest).
    [[nodiscard]] static std::vector<float> Make(Sound sound, int sampleRate = kSampleRate);
};

}  // namespace app
