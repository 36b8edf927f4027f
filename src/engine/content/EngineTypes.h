// Registration of the engine's own component, asset, record and enumeration types with a type
// registry, so content can build cameras, renderers, colliders, UI, animation, tracks and pools
// by name, set their designer fields and wire their operations. content/README.md lists what
// designers write.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

// Registers every engine type content uses, and the scene object itself as a wiring target
// (operation "SetActive"). Calling it again on a registry that already has them does nothing, so
// the descriptions that loaded content points at stay valid (several tests and the app call it).
// Registering the scene object replaces its operations: game code adding its own to it does so
// after this call.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
