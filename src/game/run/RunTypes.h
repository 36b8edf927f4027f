// Registers the run's types (value and gates, dog stages, tag and calendar label) with the type
// registry, so content can build and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterRunTypes(engine::TypeRegistry& registry);

}  // namespace game
