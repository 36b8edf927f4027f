/*
 * Pops a pooled damage number for each obstacle hit with a positive taken value and gives it back
 * after a delay. OnStart builds some numbers in advance, OnEnable and OnDisable bracket the
 * listening, and OnObstacleHit spawns a number and starts the wait that releases it.
 */
#include "game/presentation/ObstacleHitFeedback.h"

#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/DamageFeedback.h"

namespace game {

void ObstacleHitFeedback::OnStart() {
    // Reads objectPool directly because Pool() throws when it is empty. Warming is optional, so a
    // missing pool only skips it here, whereas a hit that has a number to show requires one.
    engine::ObjectPool* pool =
        damageFeedbackPoolRef ? damageFeedbackPoolRef->objectPool.get() : nullptr;
    if (!pool || !damageFeedbackPoint || warmNumbers <= 0) return;
    pool->Prewarm(warmNumbers, &damageFeedbackPoint->transform());
}

void ObstacleHitFeedback::OnEnable() {
    listener_.Listen(RunEvents::obstacleHit(),
                     [this](const RunEvents::ObstacleHit& hit) { OnObstacleHit(hit); });
}

void ObstacleHitFeedback::OnDisable() {
    listener_.Stop();
}

void ObstacleHitFeedback::OnObstacleHit(const RunEvents::ObstacleHit& hit) {
    if (hit.taken <= 0) return;
    engine::ObjectPool& pool =
        engine::Require(damageFeedbackPoolRef.get(), "ObstacleHitFeedback.damageFeedbackPoolRef")
            .Pool();
    engine::Transform& point =
        engine::Require(damageFeedbackPoint.get(), "ObstacleHitFeedback.damageFeedbackPoint")
            .transform();
    DamageFeedback* feedback = DamageFeedback::SpawnFrom(pool, point, hit.taken);
    if (!feedback) return;  // the pool at its capacity said so
    // A wait bound to the number: it goes with the number if someone destroys it first.
    engine::SceneObject* number = &feedback->object();
    engine::Tweens::Delay(*number, despawnDelay).OnComplete([number] {
        engine::ObjectPool::Release(*number);
    });
}

}  // namespace game
