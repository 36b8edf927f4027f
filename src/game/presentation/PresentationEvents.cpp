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

const char* ToString(PresentationEvents::SlowMotion::Kind kind) {
    switch (kind) {
        case PresentationEvents::SlowMotion::Kind::In:
            return "In";
        case PresentationEvents::SlowMotion::Kind::Out:
            return "Out";
        case PresentationEvents::SlowMotion::Kind::InOut:
            return "InOut";
    }
    return "In";
}

}  // namespace game
