// Registers every game type with the type registry, so content can create and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
