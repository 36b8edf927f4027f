// MyTimeManager: slow motions and freeze frames, by driving the engine's time scale and, while a
// slow motion eases, the physics step (scale x fixedTimestep) so physics keeps its pace per real
// second. Every wait is in real time, so effects run at the same real speed whatever the scale.
//
// One effect at a time: starting one cancels the running one where it stands, and the new one
// starts from the scale and step it left. Cancelling never touches `slowmo`. Disabled or
// destroyed, the manager stops its effect and leaves the time scale as it is.
//
// A slowed scale of 0 keeps the physics step it had instead of setting it to 0: the advert hooks
// set the scale back to 1 directly, and a step of 0 would leave physics (gates, obstacles)
// stopped from then on.
//
// With the player's reduced motion on, slow motions and freeze frames are not started (and not
// announced); SlowMotionOut still eases back to normal speed.
#pragma once

#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"

namespace game {

class MyTimeManager : public Singleton<MyTimeManager> {
public:
    // True while a slow motion holds time; freeze frames are ignored meanwhile.
    bool slowmo = false;
    // Physics step at normal speed, seconds.
    float fixedTimestep = 0.02f;

    // Sets the time scale to 1 (the physics step is left alone).
    void OnCreate() override;
    void OnDisable() override;

    // Eases to the target over easeInDuration (each step from the scale it finds), holds for
    // `duration`, then eases back to 1 over easeOutDuration, a step after each physics step.
    // Seconds of real time.
    void SlowMotionInOut(float timeScaleTarget, float duration, float easeInDuration,
                         float easeOutDuration);
    // Eases linearly to the target and stays there (and `slowmo` true) until a SlowMotionOut.
    void SlowMotionIn(float timeScaleTarget, float easeInDuration);
    // Eases linearly back to 1, then clears `slowmo`.
    void SlowMotionOut(float easeOutDuration);
    // Sets the scale to the target as given (unclamped) for `duration` real seconds, then back to
    // 1 with the normal physics step. Does nothing while `slowmo`.
    void FreezeFrame(float timeScaleTarget, float duration);

private:
    // Sets the time scale to `scale` clamped to [0, 1], and the physics step to match.
    void Apply(float scale) const;
    void Restart(engine::Routine routine);

    engine::Routine RunInOut(float target, float duration, float easeIn, float easeOut);
    // SlowMotionIn's and SlowMotionOut's ease: linear from the scale found to `target`; the
    // ease out ends the slow motion.
    engine::Routine RunLinear(float target, float ease, bool endsSlowmo);
    engine::Routine RunFreeze(float target, float duration);

    engine::RoutineHandle effect_;
};

}  // namespace game
