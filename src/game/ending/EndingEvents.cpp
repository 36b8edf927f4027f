/*
 * Keeps each milestone's listener list in a function-local static, built on the first call and
 * shared by the whole process. Announcer and listener may therefore come in either order, with no
 * dependence on static initialisation across source files.
 */
#include "game/ending/EndingEvents.h"

namespace game {

engine::ActionList<>& EndingEvents::endingStarted() {
    static engine::ActionList<> list;
    return list;
}

engine::ActionList<>& EndingEvents::dogDown() {
    static engine::ActionList<> list;
    return list;
}

// SetGain passes a local payload, so a listener must copy what it keeps.
engine::ActionList<const EndingEvents::Payout&>& EndingEvents::payout() {
    static engine::ActionList<const Payout&> list;
    return list;
}

engine::ActionList<const EndingEvents::CollectibleDrawn&>& EndingEvents::collectibleDrawn() {
    static engine::ActionList<const CollectibleDrawn&> list;
    return list;
}

engine::ActionList<>& EndingEvents::unboxing() {
    static engine::ActionList<> list;
    return list;
}

engine::ActionList<const EndingEvents::ShelterFilled&>& EndingEvents::shelterFilled() {
    static engine::ActionList<const ShelterFilled&> list;
    return list;
}

engine::ActionList<const EndingEvents::ShelterUnlocked&>& EndingEvents::shelterUnlocked() {
    static engine::ActionList<const ShelterUnlocked&> list;
    return list;
}

}  // namespace game
