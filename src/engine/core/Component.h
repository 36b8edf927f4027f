// Base of every component. The engine calls the hooks below at defined points (see Engine.h for
// the frame order); every call is guarded, so an exception thrown by a hook is logged and the
// frame goes on.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && created_ && object_->activeInHierarchy(); }
    bool started() const { return started_; }
    // Marked for destruction (it goes at the end of the frame).
    bool destroyed() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        return object_->GetComponents<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return object_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return object_->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return object_->GetComponentInParent<T>();
    }

    // Starts a routine owned by this component. Its first segment runs inside this call. On an
    // inactive object nothing starts: an error is logged and an empty handle returned.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle hooks. The engine calls OnUpdate, OnLateUpdate and OnFixedUpdate only on
    // components whose type declares its own (ComponentType::Of). OnEnable and OnDisable
    // alternate, OnEnable first: a component never enabled gets no OnDisable, whether it is
    // deactivated, disabled or destroyed, so what OnDisable undoes is always what OnEnable did.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact hooks, called by the physics step for both objects of a contact.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // What the engine knows of this component's concrete type (set when it is added).
    const ComponentType* componentType() const { return type_; }

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool registered_ = false;  // in the engine's lists
    bool enableRan_ = false;   // OnEnable ran and OnDisable has not since
    int routineCount_ = 0;
    uint64_t serial_ = 0;   // creation order: orders and finds it in the engine's lists
    size_t startSlot_ = 0;  // index in the engine's pending starts while startQueued_
    friend class RoutineScheduler;
};

namespace detail {
// The hooks T declares: &T::OnUpdate names Component's own unless T or a base between declares
// one. A hook declared private or protected stops this from compiling: hooks are public.
template <class T>
constexpr uint8_t HooksOf() {
    using Hook = void (Component::*)();
    uint8_t hooks = 0;
    if (!std::is_same_v<decltype(&T::OnUpdate), Hook>) hooks |= kUpdateHook;
    if (!std::is_same_v<decltype(&T::OnLateUpdate), Hook>) hooks |= kLateUpdateHook;
    if (!std::is_same_v<decltype(&T::OnFixedUpdate), Hook>) hooks |= kFixedUpdateHook;
    return hooks;
}

template <class T>
size_t QuerySlot() {
    static const size_t slot =
        NewQuerySlot([](const Component& c) -> const void* { return dynamic_cast<const T*>(&c); });
    return slot;
}
}  // namespace detail

template <class T>
const ComponentType& ComponentType::Of() {
    static const ComponentType type(typeid(T), detail::HooksOf<T>(), detail::QuerySlot<T>());
    return type;
}

template <class T>
T* ComponentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<U, Component> || std::is_same_v<U, Object>) {
        return c;
    } else {
        if (!c->componentType()) return dynamic_cast<T*>(c);
        const int32_t offset = c->componentType()->OffsetOf(detail::QuerySlot<U>(), *c);
        if (offset == ComponentType::kNotA) return nullptr;
        if constexpr (std::is_base_of_v<Component, U>)
            return static_cast<T*>(c);
        else
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <class T>
T* ComponentsOf<T>::iterator::operator*() const {
    return ComponentCast<T>((*list_)[i_]);
}

}  // namespace engine
