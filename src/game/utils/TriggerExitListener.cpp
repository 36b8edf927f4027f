/*
 * Hands a leaving collider to onExit when its object passes the tag filter.
 */
#include "game/utils/TriggerExitListener.h"

#include "game/utils/TagFilter.h"

namespace game {

void TriggerExitListener::OnTriggerExit(engine::Collider& other) {
    if (PassesTagFilter(other.object(), tags)) onExit.Invoke(&other);
}

}  // namespace game
