// Registers the utility relays (animation, contact and delay relays, asset initialisation).
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterUtilsTypes(engine::TypeRegistry& registry);

}  // namespace game
