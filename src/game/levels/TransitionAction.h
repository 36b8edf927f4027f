// TransitionAction: what a designer wires to run while the transition cover is down, handed to
// TransitionScreenManager's TriggerTransitionAction. The list is an ordinary wiring, so a
// mistyped operation or target is caught when the content loads, not when a player gets there.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

namespace game {

class TransitionAction : public engine::Component {
public:
    // Run once the view is covered.
    engine::ActionList<> action;
};

}  // namespace game
