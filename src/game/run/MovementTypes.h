// Registers the steering types (the player controller, the on-screen joysticks and the
// free-roam controller) with the type registry, so content can build and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterMovementTypes(engine::TypeRegistry& registry);

}  // namespace game
