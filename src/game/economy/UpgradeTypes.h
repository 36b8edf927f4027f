// Registers the upgrades (their data, manager and buttons) with the type registry, so content can
// build and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterUpgradeTypes(engine::TypeRegistry& registry);

}  // namespace game
