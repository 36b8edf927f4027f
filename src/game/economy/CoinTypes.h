// Registers the coin bursts (the pool, the coins and their burst) with the type registry, so
// content can build and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterCoinTypes(engine::TypeRegistry& registry);

}  // namespace game
