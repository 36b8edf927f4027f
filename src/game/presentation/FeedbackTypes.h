// Registers the hit, text and haptic feedback components with the type registry, so content can
// build and wire them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

void RegisterFeedbackTypes(engine::TypeRegistry& registry);

}  // namespace game
