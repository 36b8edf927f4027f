// Registers the level catalogue's types with a type registry, and its authoring checks with the
// content loader.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterLevelsTypes(engine::TypeRegistry& registry);

}  // namespace game
