/*
 * Passes a component's enable switch and routine calls to the engine, reached through its scene
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change made before creation or on an inactive object is
    // kept without running the engine's enable or disable step now.
    if (!object_ || !created_ || !object_->activeInHierarchy() || object_->constructing_) return;
    if (enabled)
        object_->engine().EnableComponent(*this);
    else
        object_->engine().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy() || destroyPending_) {
        Log::Error("Routine couldn't be started because the object '" +
                   (object_ ? object_->name : std::string()) + "' is inactive");
        return {};
    }
    return object_->engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    // Without an object there is no engine to ask, so this does nothing.
    if (object_) object_->engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (object_) object_->engine().routines().StopAll(*this);
}

}  // namespace engine
