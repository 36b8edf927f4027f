/*
 * Each accessor owns one function-local static list, built on first call and shared by every
 * caller.
 */
#include "game/levels/TransitionEvents.h"

namespace game {

engine::ActionList<>& TransitionEvents::covered() {
    static engine::ActionList<> list;
    return list;
}

engine::ActionList<>& TransitionEvents::uncovered() {
    static engine::ActionList<> list;
    return list;
}

}  // namespace game
