// Registers the ending's and the collectible catalogue's types with a type registry, and the
// catalogue's authoring checks with the content loader.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterEndingTypes(engine::TypeRegistry& registry);

}  // namespace game
