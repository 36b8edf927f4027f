/*
 * Names each sound with a string literal, which stays valid for the whole run and needs no
 * freeing.
 */
#include "app/audio/Sound.h"

namespace app {

const char* ToString(Sound sound) {
    // There is no default case, so a compiler that checks enum switches can warn about a sound
    // without a name.
    switch (sound) {
        case Sound::GateAdd:
            return "GateAdd";
        case Sound::GateRemove:
            return "GateRemove";
        case Sound::StageUp:
            return "StageUp";
        case Sound::ObstacleHit:
            return "ObstacleHit";
        case Sound::Bark:
            return "Bark";
        case Sound::Coin:
            return "Coin";
        case Sound::Purchase:
            return "Purchase";
        case Sound::ButtonPress:
            return "ButtonPress";
        case Sound::Unlock:
            return "Unlock";
    }
    return "?";
}

}  // namespace app
