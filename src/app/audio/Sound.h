// Sound: the game's sound effects, one clip each, synthesised at start-up (SoundSynth).
#pragma once

#include <cstddef>

namespace app {

enum class Sound {
    GateAdd,      // a gate that raised the value: a rising chirp
    GateRemove,   // a gate that lowered it: a falling chirp
    StageUp,      // the dog grew a stage: a bright arpeggio
    ObstacleHit,  // a thud with a burst of noise
    Bark,         // two short barks
    Coin,         // a coin reaching the money counter: a high ting
    Purchase,     // an upgrade bought: a cash-register two-note
    ButtonPress,  // a soft click
    Unlock,       // a shelter place unlocked: a sparkling arpeggio
};

inline constexpr size_t kSoundCount = static_cast<size_t>(Sound::Unlock) + 1;

// "GateAdd", "GateRemove", ...; "?" for a value outside the list.
[[nodiscard]] const char* ToString(Sound sound);

}  // namespace app
