/*
 * Keeps a node's components and its active state in step with the engine. Attach() stores and
 * registers a component and, if the object is already live, has the engine create and enable it;
 * otherwise that waits for PropagateActive(), which walks components first and then children.
 * Hooks run in the middle of these walks and may destroy or deactivate the very object being
 * walked, so handles are resolved again after them.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string n) : engine_(engine), transform_(*this) {
    name = std::move(n);
}

SceneObject::~SceneObject() = default;

// Not inline in the header: Component.h includes SceneObject.h, so Component can be incomplete
// there.
std::string SceneObject::Path() const {
    std::string path = name;
    for (const SceneObject* o = parent_; o; o = o->parent_) path = o->name + "/" + path;
    return path;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> c) {
    const ComponentType& type = ComponentType::Find(*c);
    return Attach(std::move(c), type);
}

Component& SceneObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    ref.object_ = this;
    ref.type_ = &type;
    components_.push_back(std::move(c));
    engine_.RegisterComponent(ref);
    // On an inactive object the component is just registered here, and a later activation creates
    // it.
    if (activeInHierarchy_ && !constructing_ && !destroyPending_) {
        // OnCreate may destroy the component or this object at once: neither is touched after.
        const Handle self = handle(), added = ref.handle();
        engine_.CreateComponent(ref);
        if (Object::Resolve(self) && Object::Resolve(added) && ref.enabled_ && activeInHierarchy_)
            engine_.EnableComponent(ref);
    }
    return ref;
}

// Recomputes the flags without running hooks. The parent's flag has to be right first, since each
// child reads it.
void SceneObject::UpdateActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& ch : children_) ch->UpdateActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent nothing changes in effect: activeSelf_ is remembered and read when
    // the parent's activation comes down.
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    if (parentActive) PropagateActive(active);
}

// Called for an object whose activeInHierarchy changes to `active`.
void SceneObject::PropagateActive(bool active) {
    // Set before the hooks run, so that a hook calling SetActive(false) flips it back and the loop
    // below notices and stops.
    activeInHierarchy_ = active;
    Handle self = handle();
    if (active) {
        if (!constructing_) {
            for (size_t i = 0; i < components_.size();) {
                Component& c = *components_[i];
                const Handle at = c.handle();
                if (!c.destroyPending_) {
                    engine_.CreateComponent(c);
                    if (!Object::Resolve(self) || !activeInHierarchy_) return;
                    if (Object::Resolve(at) && c.enabled_) engine_.EnableComponent(c);
                    if (!Object::Resolve(self) || !activeInHierarchy_) return;
                }
                // Destroyed at once by its own hooks: the next component took its place.
                if (Object::Resolve(at)) ++i;
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            engine_.routines().StopAll(c);
            engine_.DisableComponent(c);  // only those enabled
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject& ch = *children_[i];
        if (ch.activeSelf_ && ch.activeInHierarchy_ != active) ch.PropagateActive(active);
    }
}

}  // namespace engine
