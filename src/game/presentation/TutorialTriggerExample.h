// TutorialTriggerExample: one button that toggles the swipe-up hint. The first press shows it
// after a second; the next one fades it out (and, within that second, stops the pending show).
#pragma once

#include "engine/core/Component.h"

namespace game {

class TutorialTriggerExample : public engine::Component {
public:
    // Whether the hint is shown, as this example sees it.
    bool check = false;

    void OKAY();
};

}  // namespace game
