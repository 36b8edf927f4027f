// Registers the level loader, the level root, the balancing asset and the analytics and advert
// hooks with the type registry, so scenes and level templates can place and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterLevelLoadingTypes(engine::TypeRegistry& registry);

}  // namespace game
