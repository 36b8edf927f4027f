// Registers the shelter and its colour zones with the type registry, so content can build and wire
// them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterShelterTypes(engine::TypeRegistry& registry);

}  // namespace game
