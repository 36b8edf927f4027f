// Registers the state-machine framework (states, behaviours, conditions, descriptions, the
// manager and the state listeners) and the game's states with the type registry, so content can
// author the game's flow and wire to it.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterStateMachineTypes(engine::TypeRegistry& registry);

}  // namespace game
