// Registers the presentation components and assets (panels, buttons, movers, bound texts, time
// effects, the tutorial overlay and its pointer visuals) with the type registry, so scenes can
// place, set and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterPresentationTypes(engine::TypeRegistry& registry);

}  // namespace game
