// HapticHandler: the game's way to the phone's vibration pulses, spaced so that pulses sent
// through it are at least kMinSpacing seconds of real time apart whatever their kind (a burst of
// coins landing together buzzes once, not twenty times). None is sent in the first kMinSpacing
// seconds after the handler is created.
//
//   HapticHandler::Instance().Light();
#pragma once

#include "engine/input/Haptics.h"
#include "game/framework/Singleton.h"

namespace game {

class HapticHandler : public Singleton<HapticHandler> {
public:
    static constexpr float kMinSpacing = 0.2f;

    // Real (unscaled) seconds since the last pulse sent through the handler.
    float timeSinceLastHaptic = 0;

    void OnUpdate() override;

    void Light() { Send(engine::HapticPulse::Light); }
    void Medium() { Send(engine::HapticPulse::Medium); }
    void Heavy() { Send(engine::HapticPulse::Heavy); }
    void Success() { Send(engine::HapticPulse::Success); }

private:
    void Send(engine::HapticPulse pulse);
};

}  // namespace game
