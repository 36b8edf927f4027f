// GameSounds: hears the game's moments through its announcements and plays the sound of each.
// It subscribes when made and unsubscribes when it goes; the game knows nothing of sound.
//
//   gate taken          GateAdd for ADD and MULTIPLY (the value rose), GateRemove for REMOVE and
//                       DIVIDE
//   stage changed       StageUp when the dog grew (a stage after the one shown; not the first
//                       stage of a level, nor a stage down)
//   obstacle hit        ObstacleHit
//   unboxing            Bark: the collectible dog is out of its box
//   shelter unlocked    Unlock, and the dog's Bark
//   coin arrived        Coin, at most once every kCoinInterval of real time: a burst's coins land
//                       close together, several in a frame
//   upgrade bought      Purchase
//   button pressed      ButtonPress
//
// Listening costs no allocation: each moment is one call to the output.
#pragma once

#include "app/audio/Sound.h"
#include "engine/core/ActionList.h"
#include "game/economy/EconomyEvents.h"
#include "game/ending/EndingEvents.h"
#include "game/run/RunEvents.h"

namespace app {

// Where GameSounds sends its sounds (GameAudio, or a test's recorder).
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(Sound sound) = 0;
};

class GameSounds {
public:
    // Coins play no closer together than this, in seconds of real time (the engine's clock).
    static constexpr double kCoinInterval = 1.0 / 12.0;

    // `output` must outlive this.
    explicit GameSounds(SoundOutput& output);
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

private:
    void OnGate(const game::RunEvents::GateTaken& gate);
    void OnStage(const game::RunEvents::StageChanged& stage);
    void OnCoin();

    SoundOutput& output_;
    bool coinPlayed_ = false;
    double lastCoin_ = 0;

    engine::Listening<const game::RunEvents::GateTaken&> gate_;
    engine::Listening<const game::RunEvents::StageChanged&> stage_;
    engine::Listening<const game::RunEvents::ObstacleHit&> obstacle_;
    engine::Listening<> unboxing_;
    engine::Listening<const game::EndingEvents::ShelterUnlocked&> unlocked_;
    engine::Listening<const game::EconomyEvents::CoinArrived&> coin_;
    engine::Listening<const game::EconomyEvents::UpgradeBought&> bought_;
    engine::Listening<> button_;
};

}  // namespace app
