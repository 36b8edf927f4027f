/*
 * Turns two RunEvents into time effects while enabled: OnStageChanged asks MyTimeManager for slow
 * motion and OnObstacleHit for a freeze frame, each after its own tests.
 */
#include "game/presentation/TimeEffectCues.h"

#include "game/presentation/MyTimeManager.h"

namespace game {

void TimeEffectCues::OnEnable() {
    stageListener_.Listen(RunEvents::stageChanged(),
                          [this](const RunEvents::StageChanged& c) { OnStageChanged(c); });
    hitListener_.Listen(RunEvents::obstacleHit(),
                        [this](const RunEvents::ObstacleHit& h) { OnObstacleHit(h); });
}

void TimeEffectCues::OnDisable() {
    stageListener_.Stop();
    hitListener_.Stop();
}

void TimeEffectCues::OnStageChanged(const RunEvents::StageChanged& changed) {
    // The first stage of a level is shown, not reached.
    if (!stages || changed.from < 0 || changed.index == changed.from) return;
    // Indexes count from 0, so with 5 entries only a change to index 4 goes on; jumping there from
    // any earlier stage counts too.
    if (changed.index != stages->GetLenghtOfObjectList() - 1) return;
    MyTimeManager::Instance().SlowMotionInOut(stageTimeScale, stageHold, stageEaseIn, stageEaseOut);
}

void TimeEffectCues::OnObstacleHit(const RunEvents::ObstacleHit&) {
    if (hitDuration <= 0) return;
    MyTimeManager::Instance().FreezeFrame(hitTimeScale, hitDuration);
}

}  // namespace game
