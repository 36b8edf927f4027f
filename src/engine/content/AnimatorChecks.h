// The content check of animator controllers: states are named once each, and every name a
// controller uses (its default state, a transition's ends, a condition's parameter) is one it
// has. A controller that breaks this would stall or jump at run time, so it fails the load.
#pragma once

#include "engine/content/ContentChecks.h"

namespace engine {

void CheckAnimatorStates(ContentCheckContext& ctx);

}  // namespace engine
