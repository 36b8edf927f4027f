/*
 * Holds the one process-wide listener list, built on the first call.
 */
#include "game/levels/state_machine/FlowEvents.h"

namespace game {

engine::ActionList<const FlowEvents::StateEntered&>& FlowEvents::stateEntered() {
    static engine::ActionList<const StateEntered&> list;
    return list;
}

}  // namespace game
