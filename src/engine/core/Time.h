// Frame time, as game code reads it: scaled and unscaled frame time, game time, real time since
// start, the time scale and the physics step length.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;  // scaled; the physics step length during a physics step
    float unscaledDeltaTime = 0;
    double time = 0;  // scaled game time since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the physics catches up on
    int targetFrameRate = -1;              // -1: as fast as the platform presents frames
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// Static access to the running engine's clock (a default clock when no engine runs).
class Time {
public:
    static float deltaTime() { return State().deltaTime; }
    static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
    static float time() { return static_cast<float>(State().time); }
    static float unscaledTime() { return static_cast<float>(State().unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
    static float timeScale() { return State().timeScale; }
    static void SetTimeScale(float s) { State().timeScale = s < 0 ? 0 : s; }
    static float fixedDeltaTime() { return State().fixedDeltaTime; }
    static void SetFixedDeltaTime(float s) { State().fixedDeltaTime = s; }
    static int targetFrameRate() { return State().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
    static uint64_t frameCount() { return State().frameCount; }

    static TimeState& State();
};

}  // namespace engine
