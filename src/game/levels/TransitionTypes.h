// Registers the transition cover and its manager with the type registry, so scenes and
// templates can place them and wire their transitions.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterTransitionTypes(engine::TypeRegistry& registry);

}  // namespace game
