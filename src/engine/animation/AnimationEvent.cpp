// Delivery of animation events to the playing object's components.
#include "engine/animation/AnimationEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Looks the event's name up in the registered type of each enabled component and runs what it
// finds inside a guard, counting receivers so that an event nobody takes can be reported.
void DeliverAnimationEvent(Component& source, const AnimationEvent& event,
                           ActionList<const std::string&>& onEvent) {
    SceneObject& object = source.object();
    const TypeRegistry& registry = object.engine().types();
    size_t reached = 0;
    // By index: a receiver may add components to the object.
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->enabled()) continue;
        const TypeInfo* type = registry.TypeOf(*c);
        const OperationInfo* op = type ? type->FindOperation(event.name) : nullptr;
        if (!op) continue;
        // Counted before the call, so a receiver that throws still counts as one.
        ++reached;
        Engine::Guard("Animation event", c, [&] { op->call(*c, event.argument); });
    }
    // An event list with nothing attached must not count, or the warning below would be lost.
    if (onEvent.wiredCount() + onEvent.listenerCount() > 0) {
        ++reached;
        Engine::Guard("Animation event listener", &source, [&] { onEvent.Invoke(event.name); });
    }
    if (reached == 0)
        Log::Warning("Animation event '" + event.name + "' on '" + object.name +
                     "' has no receiver");
}

}  // namespace engine
