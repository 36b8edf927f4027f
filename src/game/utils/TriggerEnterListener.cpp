/*
 * Hands an entering collider to onEnter when its object passes the tag filter.
 */
#include "game/utils/TriggerEnterListener.h"

#include "game/utils/TagFilter.h"

namespace game {

void TriggerEnterListener::OnTriggerEnter(engine::Collider& other) {
    if (PassesTagFilter(other.object(), tags)) onEnter.Invoke(&other);
}

}  // namespace game
