/*
 * Forwards each toggle to a trigger on the animator, looked up again on every call, so it may be
 * assigned or emptied at run time.
 */
#include "game/run/CalendarTextVisual.h"

namespace game {

void CalendarTextVisual::TogglePositive() {
    if (engine::Animator* animator = myAnimator.get()) animator->SetTrigger("positive");
}

void CalendarTextVisual::ToggleNegative() {
    if (engine::Animator* animator = myAnimator.get()) animator->SetTrigger("negative");
}

}  // namespace game
