/*
 * Passes enter, exit and initialise calls on to the behaviours in list order, skipping empty
 * entries.
 */
#include "game/levels/state_machine/State.h"

namespace game {

void State::OnEnterState(IStateBehaviour&) {
    // Indexed, with the size read on each pass, so a behaviour appended meanwhile cannot
    // invalidate the loop.
    for (size_t i = 0; i < stateBehaviours.size(); ++i)
        if (IStateBehaviour* b = stateBehaviours[i].get()) b->OnEnterState(*this);
}

void State::OnExitState(IStateBehaviour&) {
    for (size_t i = 0; i < stateBehaviours.size(); ++i)
        if (IStateBehaviour* b = stateBehaviours[i].get()) b->OnExitState(*this);
}

void State::Initialize(StateMachineRunner& runner) {
    for (size_t i = 0; i < stateBehaviours.size(); ++i)
        if (IStateBehaviour* b = stateBehaviours[i].get()) b->Initialize(runner);
}

}  // namespace game
