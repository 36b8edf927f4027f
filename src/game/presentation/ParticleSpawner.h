// ParticleSpawner and PoolableParticle: particle effects spawned at a point from the shared pool
// of their template (engine::ObjectPool::For), each giving itself back to that pool once its
// effect has stopped, so a burst played every gate reuses a handful of instances.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleEffect.h"

namespace game {

// On a particle template: plays the effect on its object when the instance is handed out and
// releases the instance to its pool when the effect stops (an instance no pool handed out stays).
class PoolableParticle : public engine::Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    // Stops listening while the effect's list still stands (components go in order).
    void OnDestroy() override;

private:
    engine::Ref<engine::ParticleEffect> effect_;
    engine::Listening<> stopped_;
};

class ParticleSpawner : public engine::Component {
public:
    // A template with a ParticleEffect and a PoolableParticle.
    engine::Ref<engine::Prefab> particlePrefab;

    // One instance at this object's world position, with no rotation, as a child of this
    // object. Throws NullReferenceError without a template. Returns the instance, or nullptr
    // when the template's pool is at its capacity (it says so).
    engine::SceneObject* Spawn();
    // The same at the world `position`.
    engine::SceneObject* Spawn(engine::Vector3 position);
};

}  // namespace game
