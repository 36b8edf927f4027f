#include "game/presentation/ObstacleHitFeedback.h"

#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/DamageFeedback.h"
#include "game/presentation/HapticHandler.h"

namespace game {

void ObstacleHitFeedback::OnStart() {
    engine::ObjectPool* pool =
        damageFeedbackPoolRef ? damageFeedbackPoolRef->objectPool.get() : nullptr;
    if (!pool || !damageFeedbackPoint || warmNumbers <= 0) return;
    engine::Transform& point = damageFeedbackPoint->transform();
    std::vector<engine::SceneObject*> made;
    for (int i = 0; i < warmNumbers; ++i)
        if (engine::SceneObject* number = pool->Spawn(&point, point.position(), point.rotation()))
            made.push_back(number);
    for (engine::SceneObject* number : made) pool->Despawn(*number);
}

void ObstacleHitFeedback::OnEnable() {
    listener_.Listen(RunEvents::obstacleHit(),
                     [this](const RunEvents::ObstacleHit& hit) { OnObstacleHit(hit); });
}

void ObstacleHitFeedback::OnDisable() {
    listener_.Stop();
}

void ObstacleHitFeedback::OnObstacleHit(const RunEvents::ObstacleHit& hit) {
    HapticHandler::Instance().Heavy();
    if (hit.taken <= 0) return;
    if (!damageFeedbackPoolRef)
        throw engine::NullReferenceError("ObstacleHitFeedback.damageFeedbackPoolRef is not set");
    if (!damageFeedbackPoolRef->objectPool)
        throw engine::NullReferenceError("ObjectPoolRef '" + damageFeedbackPoolRef->name +
                                         "' has no pool: put an ObjectPoolRefSetter on it");
    if (!damageFeedbackPoint)
        throw engine::NullReferenceError("ObstacleHitFeedback.damageFeedbackPoint is not set");
    engine::Transform& point = damageFeedbackPoint->transform();
    engine::SceneObject* number =
        damageFeedbackPoolRef->objectPool->Spawn(&point, point.position(), point.rotation());
    if (!number) return;  // the pool at its capacity said so
    auto* feedback = number->GetComponent<DamageFeedback>();
    if (!feedback)
        throw engine::NullReferenceError("the damage number '" + number->name +
                                         "' has no DamageFeedback");
    feedback->Spawn(hit.taken);
    // A wait bound to the number: it goes with the number if someone destroys it first.
    engine::Tweens::Value<float>(*number, 0, 1, despawnDelay, [](float) {}).OnComplete([number] {
        engine::ObjectPool::Release(*number);
    });
}

}  // namespace game
