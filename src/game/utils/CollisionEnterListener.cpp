/*
 * Passes a collision on to onEnter once the object's tag clears the filter.
 */
#include "game/utils/CollisionEnterListener.h"

#include "game/utils/TagFilter.h"

namespace game {

void CollisionEnterListener::OnCollisionEnter(const engine::Collision& collision) {
    if (PassesTagFilter(collision.object(), tags)) onEnter.Invoke(collision);
}

}  // namespace game
