// Registers the economy's components and assets (money, its manager, the value popup) with the
// type registry, so content can build and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterEconomyTypes(engine::TypeRegistry& registry);

}  // namespace game
