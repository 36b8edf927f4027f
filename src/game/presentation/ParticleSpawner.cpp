/*
 * Spawns particle effects from their prefab's pool as children of the spawner. A PoolableParticle
 * on the instance plays the effect when enabled and releases the instance once the effect reports
 * that it stopped.
 */
#include "game/presentation/ParticleSpawner.h"

#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

void PoolableParticle::OnCreate() {
    effect_ = GetComponent<engine::ParticleEffect>();
    // An object without an effect gets no listener, and OnEnable passes it over too.
    if (!effect_) return;
    stopped_.Listen(effect_->onStopped, [this] { engine::ObjectPool::Release(object()); });
}

void PoolableParticle::OnEnable() {
    // A reused instance plays again even when its effect doesn't play on awake.
    if (effect_ && !effect_->isPlaying()) effect_->Play();
}

void PoolableParticle::OnDestroy() {
    stopped_.Stop();
}

engine::SceneObject* ParticleSpawner::Spawn() {
    return Spawn(transform().position());
}

engine::SceneObject* ParticleSpawner::Spawn(engine::Vector3 position) {
    return engine::ObjectPool::For(
               engine::Require(particlePrefab.get(), "ParticleSpawner.particlePrefab"))
        .Spawn(&transform(), position, engine::Quaternion::identity());
}

}  // namespace game
