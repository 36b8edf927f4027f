#include "game/run/DogRunningObject.h"

namespace game {

void DogRunningObject::SetAnimatorState(bool state) {
    engine::Animator& animator = *dogAnimator;
    animator.SetEnabled(true);
    animator.SetTrigger(state ? "idle" : "stop");
}

}  // namespace game
