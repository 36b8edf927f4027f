/*
 * Runs time scale effects as routines, one at a time. The public calls check whether the effect
 * may start, announce it and hand a routine to Restart, which stops the running one. The eases
 * write the scale through Apply, which keeps the physics step in proportion, while a freeze sets
 * the scale directly. The routines clear slowmo themselves, so one that is stopped early leaves it
 * as it was.
 */
#include "game/presentation/MyTimeManager.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/presentation/PlayerSettings.h"
#include "game/presentation/PresentationEvents.h"

namespace game {

namespace {
using Kind = PresentationEvents::SlowMotion::Kind;

void Announce(Kind kind, float target) {
    PresentationEvents::slowMotion().Invoke({kind, target});
}
}  // namespace

void MyTimeManager::OnCreate() {
    engine::Time::SetTimeScale(1);
}

void MyTimeManager::OnDisable() {
    StopRoutine(effect_);
    effect_ = {};
}

void MyTimeManager::Apply(float scale) const {
    const float clamped = engine::Mathf::Clamp01(scale);
    engine::Time::SetTimeScale(clamped);
    // At scale 0.5 a step of 0.02 becomes 0.01, which still makes 50 physics steps per real
    // second.
    if (clamped > 0) engine::Time::SetFixedDeltaTime(clamped * fixedTimestep);
}

void MyTimeManager::Restart(engine::Routine routine) {
    StopRoutine(effect_);
    effect_ = StartRoutine(std::move(routine));
}

void MyTimeManager::SlowMotionInOut(float timeScaleTarget, float duration, float easeInDuration,
                                    float easeOutDuration) {
    if (PlayerSettings::reducedMotion()) return;
    slowmo = true;
    Announce(Kind::InOut, timeScaleTarget);
    Restart(RunInOut(timeScaleTarget, duration, easeInDuration, easeOutDuration));
}

void MyTimeManager::SlowMotionIn(float timeScaleTarget, float easeInDuration) {
    if (PlayerSettings::reducedMotion()) return;
    slowmo = true;
    Announce(Kind::In, timeScaleTarget);
    Restart(RunLinear(timeScaleTarget, easeInDuration, /*endsSlowmo=*/false));
}

void MyTimeManager::SlowMotionOut(float easeOutDuration) {
    // Reduced motion is not checked here: a slow motion begun before the setting was turned on
    // must still be able to end.
    Announce(Kind::Out, 1);
    Restart(RunLinear(1, easeOutDuration, /*endsSlowmo=*/true));
}

void MyTimeManager::FreezeFrame(float timeScaleTarget, float duration) {
    // A freeze would cancel the slow motion through Restart, and slowmo would then stay true with
    // nothing left to clear it.
    if (slowmo || PlayerSettings::reducedMotion()) return;
    PresentationEvents::freezeFrame().Invoke({timeScaleTarget, duration});
    Restart(RunFreeze(timeScaleTarget, duration));
}

engine::Routine MyTimeManager::RunInOut(float target, float duration, float easeIn, float easeOut) {
    // Each step starts from the scale it finds, so the approach is quick at first and slows.
    float elapsed = 0;
    while (elapsed < easeIn) {
        elapsed += engine::Time::unscaledDeltaTime();
        // Going from 1 towards 0.2, a step at fraction 0.25 gives 0.8, and one at 0.5 then goes on
        // from 0.8 to 0.5.
        Apply(engine::Mathf::Lerp(engine::Time::timeScale(), target, elapsed / easeIn));
        co_await engine::NextFrame();
    }
    co_await engine::WaitSecondsRealtime(duration);
    // Cleared before the ease out, so a freeze frame may cut into that ease; it ends at scale 1 as
    // well.
    slowmo = false;
    elapsed = 0;
    while (elapsed < easeOut) {
        elapsed += engine::Time::unscaledDeltaTime();
        Apply(engine::Mathf::Lerp(engine::Time::timeScale(), 1, elapsed / easeOut));
        co_await engine::WaitFixedStep();
    }
    // Reached even when easeOut is 0 and the loop never runs.
    engine::Time::SetTimeScale(1);
}

engine::Routine MyTimeManager::RunLinear(float target, float ease, bool endsSlowmo) {
    // From the scale it finds, straight to the target in real time.
    const float start = engine::Time::timeScale();
    float elapsed = 0;
    while (elapsed < ease) {
        elapsed += engine::Time::unscaledDeltaTime();
        // The start stays fixed, so the fraction covers the whole way: from 0.2 to 1, half the
        // time gives 0.6.
        Apply(engine::Mathf::Lerp(start, target, elapsed / ease));
        co_await engine::NextFrame();
    }
    if (endsSlowmo) slowmo = false;
}

engine::Routine MyTimeManager::RunFreeze(float target, float duration) {
    engine::Time::SetTimeScale(target);
    co_await engine::WaitSecondsRealtime(duration);
    engine::Time::SetTimeScale(1);
    // The freeze may have replaced an ease out that left a smaller step, so the normal one is put
    // back.
    engine::Time::SetFixedDeltaTime(fixedTimestep);
}

}  // namespace game
