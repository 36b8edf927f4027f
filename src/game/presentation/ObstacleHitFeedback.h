// ObstacleHitFeedback: what an obstacle hit shows and feels like: a damage number of the value
// the hit took, popped under `damageFeedbackPoint` from a pooled DamageFeedback and given back
// to its pool `despawnDelay` seconds later. The hit's haptic pulse is the run's own.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/ObjectPoolRef.h"
#include "game/run/RunEvents.h"

namespace game {

class ObstacleHitFeedback : public engine::Component {
public:
    // The pool of DamageFeedback numbers.
    engine::Ref<ObjectPoolRef> damageFeedbackPoolRef;
    // Numbers appear here, as its children.
    engine::Ref<engine::SceneObject> damageFeedbackPoint;
    // Seconds (scaled time) a number is out before it goes back to its pool; past its fade.
    float despawnDelay = 1;
    // Numbers made under the point before play and given back at once, so the first hits of a
    // race take one that exists instead of building it mid-frame.
    int warmNumbers = 3;

    // Warms the pool (when it is there by now).
    void OnStart() override;
    // Listens to the obstacles hit while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnObstacleHit(const RunEvents::ObstacleHit& hit);

    engine::Listening<const RunEvents::ObstacleHit&> listener_;
};

}  // namespace game
