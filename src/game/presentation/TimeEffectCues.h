// TimeEffectCues: the run's moments that get a time effect. Reaching the stage table's last
// stage during a run slows time for a beat; running into an obstacle freezes it for an instant.
// Listens to RunEvents while enabled; the effects go through MyTimeManager.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/run/ObjectDataBank.h"
#include "game/run/RunEvents.h"

namespace game {

class TimeEffectCues : public engine::Component {
public:
    // The stage table whose last stage earns the slow motion. Without one, no slow motion.
    engine::Ref<ObjectDataBank> stages;
    // The slow motion: its time scale, hold, ease in and ease out (seconds of real time).
    float stageTimeScale = 0.3f;
    float stageHold = 0.5f;
    float stageEaseIn = 0.15f;
    float stageEaseOut = 0.35f;
    // The freeze frame: its time scale and length (seconds of real time). 0 or less: none.
    float hitTimeScale = 0;
    float hitDuration = 0.08f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStageChanged(const RunEvents::StageChanged& changed);
    void OnObstacleHit(const RunEvents::ObstacleHit& hit);

    engine::Listening<const RunEvents::StageChanged&> stageListener_;
    engine::Listening<const RunEvents::ObstacleHit&> hitListener_;
};

}  // namespace game
