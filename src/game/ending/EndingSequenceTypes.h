// Registers the ending sequence's components (the ending point, the unboxing stage, the payout,
// the particle burst and the sell-or-keep screen) with the type registry, so scenes can place,
// set and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterEndingSequenceTypes(engine::TypeRegistry& registry);

}  // namespace game
