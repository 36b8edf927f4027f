// Reuse of template instances: effects, popups and numbers that come and go many times a run are
// deactivated and handed out again instead of being destroyed and rebuilt.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

// One pool per template. Designers may place a pool (set `prefab`, maybe `capacity`); code that
// only has a template asks ObjectPool::For, which finds that pool or makes one.
//
// Instances stay where they were spawned while despawned (inactive, under the same parent), so
// despawning the children of an object does not reorder them under the caller. An instance
// destroyed by someone else simply leaves the pool.
class ObjectPool : public Component {
public:
    ObjectPool();

    Ref<Prefab> prefab;  // the template handed out
    int capacity = 0;    // most instances alive at once (spawned or waiting); 0: no limit

    // The live pool whose template is `prefab`, or a new object "<template name> Pool" in the
    // active scene of the current engine holding one.
    static ObjectPool& For(const Prefab& prefab);
    // The pool an instance came from, or nullptr.
    [[nodiscard]] static ObjectPool* OwnerOf(const SceneObject& instance);
    // Despawns an instance into the pool it came from; false (and nothing done) for an object no
    // pool handed out. For instances that give themselves back, such as finished effects.
    static bool Release(SceneObject& instance);

    // A despawned instance, or a new one named "<template name>_<n>" (n counting this pool's
    // instances from 0): placed under `parent` (nullptr: the scene root) keeping its local scale,
    // moved to the world `position` and `rotation`, then activated. When the pool is at capacity
    // it logs a warning and returns nullptr. Throws NullReferenceError without a template.
    SceneObject* Spawn(Transform* parent, Vector3 position, Quaternion rotation);
    SceneObject* Spawn(Vector3 position, Quaternion rotation = Quaternion::identity()) {
        return Spawn(nullptr, position, rotation);
    }
    // Deactivates the instance and keeps it for the next Spawn. Despawning twice does nothing; an
    // object this pool did not hand out is left alone and an error logged.
    void Despawn(SceneObject& instance);
    // Makes instances until `count` wait, under `parent` (nullptr: the scene root) at its
    // position, and despawns them there, so the first spawns of play build nothing. Stops
    // quietly at capacity.
    void Prewarm(int count, Transform* parent);

    [[nodiscard]] bool Owns(const SceneObject& instance) const;
    // Instances alive, spawned or waiting.
    [[nodiscard]] size_t instanceCount() const;
    // Instances waiting to be spawned.
    [[nodiscard]] size_t availableCount() const;

private:
    void Prune() const;
    // A new instance from the template, active, or nullptr when the pool is at capacity.
    SceneObject* Make(const Prefab& tmpl, Transform* parent, Vector3 position, Quaternion rotation);

    mutable std::vector<Ref<SceneObject>> instances_;
    mutable std::vector<Ref<SceneObject>>
        available_;  // a stack: the last despawned comes back first
    int created_ = 0;
};

}  // namespace engine
