/*
 * Flips a flag on each press and asks the tutorial overlay for the matching fade of the swipe-up
 * hint. The flag follows the presses, not what the overlay really shows.
 */
#include "game/presentation/TutorialTriggerExample.h"

#include "game/presentation/TutorialManager.h"

namespace game {

void TutorialTriggerExample::OKAY() {
    const bool wasShown = check;
    check = !check;
    if (!wasShown)
        TutorialManager::Instance().ToggleGestureTutorial(TutorialPhases::SWIPE_UP, true, 0.5f, 1,
                                                          "OMG !");
    else
        TutorialManager::Instance().ToggleGestureTutorial(TutorialPhases::SWIPE_UP, false, 0.25f, 0,
                                                          "OMG !");
}

}  // namespace game
