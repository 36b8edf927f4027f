/*
 * Keeps one process-wide listener list for each kind of event, and turns two enums into text. Each
 * list is a static inside its accessor, created at the first call, so a listener can be added at
 * any time, even during static initialisation.
 */
#include "game/presentation/PresentationEvents.h"

namespace game {

engine::ActionList<const PresentationEvents::SlowMotion&>& PresentationEvents::slowMotion() {
    static engine::ActionList<const SlowMotion&> list;
    return list;
}

engine::ActionList<const PresentationEvents::FreezeFrame&>& PresentationEvents::freezeFrame() {
    static engine::ActionList<const FreezeFrame&> list;
    return list;
}

engine::ActionList<const PresentationEvents::TutorialHint&>& PresentationEvents::tutorialHint() {
    static engine::ActionList<const TutorialHint&> list;
    return list;
}

engine::ActionList<>& PresentationEvents::buttonPressed() {
    static engine::ActionList<> list;
    return list;
}

engine::ActionList<bool>& PresentationEvents::paused() {
    static engine::ActionList<bool> list;
    return list;
}

const char* ToString(PresentationEvents::SlowMotion::Kind kind) {
    switch (kind) {
        case PresentationEvents::SlowMotion::Kind::In:
            return "In";
        case PresentationEvents::SlowMotion::Kind::Out:
            return "Out";
        case PresentationEvents::SlowMotion::Kind::InOut:
            return "InOut";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "In";
}

const char* ToString(TutorialPhases phase) {
    switch (phase) {
        case TutorialPhases::SWIPE_RIGHT:
            return "SWIPE_RIGHT";
        case TutorialPhases::TAP_TAP:
            return "TAP_TAP";
        case TutorialPhases::HOLD:
            return "HOLD";
        case TutorialPhases::HOLD_OR_TAP:
            return "HOLD_OR_TAP";
        case TutorialPhases::SWIPE_UP:
            // Leaves the switch to share the return below with unknown values. With no default
            // label, a compiler can warn when a new phase has no case here.
            break;
    }
    return "SWIPE_UP";
}

}  // namespace game
