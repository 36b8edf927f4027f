#include "game/levels/EveryNthLevel.h"

namespace game {

void EveryNthLevel::Check() {
    // Read first so a missing reference is reported whatever the interval.
    const int finished = levelID->Value();
    if (interval > 0 && finished > 0 && finished % interval == 0) onReached.Invoke();
}

}  // namespace game
