// TransitionEvents: the transition cover's milestones, for whoever follows the game from outside
// the scene.
// Process-wide, like RunEvents: a listener added once hears every scene's cover; whoever adds one
// removes it again before it goes.
//
//   covered    the cover's in half has finished, just before the action run under it
//   uncovered  the cover object was hidden at the end of a transition, or of the uncover a
//              scene that starts covered plays at creation
//
// Announcing costs no allocation.
#pragma once

#include "engine/core/ActionList.h"

namespace game {

class TransitionEvents {
public:
    TransitionEvents() = delete;

    [[nodiscard]] static engine::ActionList<>& covered();
    [[nodiscard]] static engine::ActionList<>& uncovered();
};

}  // namespace game
