/*
 * Maps game events to sounds on a SoundOutput. Simple moments play straight from their lambda,
 * while gates, stages and coins go through a handler that chooses or drops the sound. The lambdas
 * capture this, so the object must stay where it was built. The only state kept between events is
 * when a coin last sounded.
 */
#include "app/audio/GameSounds.h"

#include "engine/core/Time.h"
#include "game/presentation/PresentationEvents.h"

namespace app {

using game::EconomyEvents;
using game::EndingEvents;
using game::RunEvents;

GameSounds::GameSounds(SoundOutput& output) : output_(output) {
    gate_.Listen(RunEvents::gateTaken(), [this](const RunEvents::GateTaken& e) { OnGate(e); });
    stage_.Listen(RunEvents::stageChanged(),
                  [this](const RunEvents::StageChanged& e) { OnStage(e); });
    obstacle_.Listen(RunEvents::obstacleHit(),
                     [this](const RunEvents::ObstacleHit&) { output_.Play(Sound::ObstacleHit); });
    unboxing_.Listen(EndingEvents::unboxing(), [this] { output_.Play(Sound::Bark); });
    unlocked_.Listen(EndingEvents::shelterUnlocked(), [this](const EndingEvents::ShelterUnlocked&) {
        output_.Play(Sound::Unlock);
        output_.Play(Sound::Bark);
    });
    coin_.Listen(EconomyEvents::coinArrived(),
                 [this](const EconomyEvents::CoinArrived&) { OnCoin(); });
    bought_.Listen(EconomyEvents::upgradeBought(),
                   [this](const EconomyEvents::UpgradeBought&) { output_.Play(Sound::Purchase); });
    button_.Listen(game::PresentationEvents::buttonPressed(),
                   [this] { output_.Play(Sound::ButtonPress); });
}

void GameSounds::OnGate(const RunEvents::GateTaken& gate) {
    using Action = game::EvolutionUnitManager::evolutionUnitAction;
    // Every action other than these two takes the falling sound.
    const bool rose = gate.action == Action::ADD || gate.action == Action::MULTIPLY;
    output_.Play(rose ? Sound::GateAdd : Sound::GateRemove);
}

void GameSounds::OnStage(const RunEvents::StageChanged& stage) {
    // A negative from means no earlier stage: -1 to 0 is silent, 0 to 2 plays one StageUp, 2 to 1
    // plays nothing.
    if (stage.from >= 0 && stage.index > stage.from) output_.Play(Sound::StageUp);
}

void GameSounds::OnCoin() {
    const double now = engine::Time::State().realtimeSinceStartup;
    // A little slack: at 60 frames a second the interval is five frames, not five and a bit.
    if (coinPlayed_ && now - lastCoin_ < kCoinInterval - 1e-6) return;
    // The flag lets the first coin through whatever the clock reads. Dropped coins don't move the
    // time, so a steady stream still sounds: with one coin a frame at 60 frames a second, frames
    // 0, 5 and 10 play.
    coinPlayed_ = true;
    lastCoin_ = now;
    output_.Play(Sound::Coin);
}

}  // namespace app
