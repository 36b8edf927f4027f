// The gesture hints the tutorial overlay can play, one animator trigger each.
#pragma once

namespace game {

enum class TutorialPhases { SWIPE_UP = 0, SWIPE_RIGHT = 1, TAP_TAP = 2, HOLD = 3, HOLD_OR_TAP = 4 };

}  // namespace game
