/*
 * Hands out prefab instances and takes them back inactive for reuse. Static look-ups scan one
 * process-wide list of pools, while each pool tracks its live instances and, as a subset, those
 * waiting. Spawn takes from the waiting ones before it builds with Make, and Despawn returns an
 * instance to them. Dead references are pruned on use, not when an object is destroyed.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Every pool ever made; entries read empty once their pool is destroyed and are dropped on the
// next look-up.
std::vector<Ref<ObjectPool>>& Pools() {
    static std::vector<Ref<ObjectPool>> pools;
    return pools;
}

void PrunePools() {
    std::erase_if(Pools(), [](const Ref<ObjectPool>& p) { return !p || p->object().destroyed(); });
}

// A Ref may still resolve to an object already marked destroyed, so both states count as dead.
bool Dead(const Ref<SceneObject>& r) {
    return !r || r->destroyed();
}

}  // namespace

ObjectPool::ObjectPool() {
    Pools().push_back(this);
}

ObjectPool& ObjectPool::For(const Prefab& prefab) {
    // The loop dereferences every entry unchecked, so emptied ones must be gone first.
    PrunePools();
    // Templates match by address: two prefabs with equal contents get separate pools.
    for (const Ref<ObjectPool>& p : Pools())
        if (p->prefab == &prefab) return *p;
    auto& pool = Engine::Current().CreateObject(prefab.name + " Pool").AddComponent<ObjectPool>();
    pool.prefab = const_cast<Prefab*>(&prefab);
    return pool;
}

ObjectPool* ObjectPool::OwnerOf(const SceneObject& instance) {
    PrunePools();
    for (const Ref<ObjectPool>& p : Pools())
        if (p->Owns(instance)) return p.get();
    return nullptr;
}

bool ObjectPool::Release(SceneObject& instance) {
    ObjectPool* pool = OwnerOf(instance);
    if (!pool) return false;
    pool->Despawn(instance);
    return true;
}

void ObjectPool::Prune() const {
    std::erase_if(instances_, Dead);
    std::erase_if(available_, Dead);
}

bool ObjectPool::Owns(const SceneObject& instance) const {
    return std::any_of(instances_.begin(), instances_.end(),
                       [&](const Ref<SceneObject>& r) { return r.get() == &instance; });
}

size_t ObjectPool::instanceCount() const {
    Prune();
    return instances_.size();
}

size_t ObjectPool::availableCount() const {
    Prune();
    return available_.size();
}

SceneObject* ObjectPool::Spawn(Transform* parent, Vector3 position, Quaternion rotation) {
    Prefab* tmpl = prefab.get();
    if (!tmpl)
        throw NullReferenceError("Object pool '" + object().name + "' has no template to spawn");
    // Must come before the waiting list is read, since its last entry is dereferenced without a
    // check.
    Prune();
    if (!available_.empty()) {
        SceneObject* instance = available_.back().get();
        // Removed before activation, so code that runs on activation and spawns again can't
        // receive this same instance.
        available_.pop_back();
        instance->transform().SetParent(parent, false);
        // The parent is set first because this placement is in world space; activation comes last,
        // once the instance is in place.
        instance->transform().SetPositionAndRotation(position, rotation);
        instance->SetActive(true);
        return instance;
    }
    SceneObject* instance = Make(*tmpl, parent, position, rotation);
    if (!instance) Log::Warning("Not enough capacity in pool to instantiate : " + tmpl->name);
    return instance;
}

void ObjectPool::Prewarm(int count, Transform* parent) {
    Prefab* tmpl = prefab.get();
    if (!tmpl)
        throw NullReferenceError("Object pool '" + object().name + "' has no template to spawn");
    Prune();
    const Vector3 position = parent ? parent->position() : Vector3::zero();
    const Quaternion rotation = parent ? parent->rotation() : Quaternion::identity();
    // `count` is a target, not an addition: with 3 waiting, a count of 5 makes 2 more. A negative
    // count is clamped to 0, as the cast would otherwise turn it into a huge size.
    while (available_.size() < static_cast<size_t>(std::max(count, 0))) {
        SceneObject* instance = Make(*tmpl, parent, position, rotation);
        if (!instance) return;
        Despawn(*instance);
    }
}

SceneObject* ObjectPool::Make(const Prefab& tmpl, Transform* parent, Vector3 position,
                              Quaternion rotation) {
    // Waiting instances count towards the capacity too. Callers prune beforehand, so destroyed
    // ones don't take up room.
    if (capacity > 0 && instances_.size() >= static_cast<size_t>(capacity)) return nullptr;
    Handle handle;
    {
        // Named before its components are created, so their hooks already see the pooled name.
        Engine::CreationScope scope(engine());
        SceneObject& instance = engine().Instantiate(tmpl, position, rotation, parent);
        // created_ never goes back, so a name isn't reused within the pool even after its instance
        // is destroyed.
        instance.name = tmpl.name + "_" + std::to_string(created_++);
        handle = instance.handle();
    }
    // The instance may be gone once the scope has closed, so it is looked up again by handle
    // instead of keeping the reference; nullptr then goes to the caller.
    auto* instance = static_cast<SceneObject*>(Object::Resolve(handle));
    if (instance) instances_.push_back(instance);
    return instance;
}

void ObjectPool::Despawn(SceneObject& instance) {
    if (!Owns(instance)) {
        Log::Error("Object '" + instance.name + "' was not spawned by pool '" + object().name +
                   "'; it is left as it is");
        return;
    }
    // A second entry for the same instance would let two spawns share it.
    bool waiting = std::any_of(available_.begin(), available_.end(),
                               [&](const Ref<SceneObject>& r) { return r.get() == &instance; });
    if (waiting) return;
    available_.push_back(&instance);  // first: its disable hooks may release it again
    instance.SetActive(false);
}

}  // namespace engine
