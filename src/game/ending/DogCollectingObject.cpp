/*
 * Drives the model through its pivot and animator; the turn runs on as a tween after
 * SetEndingAnimation returns.
 */
#include "game/ending/DogCollectingObject.h"

#include "engine/tween/Tweens.h"

namespace game {

void DogCollectingObject::SetEndingAnimation() {
    engine::Tweens::Rotate(dogPivot->transform(), engine::Vector3{0, 0, 0}, 0.5f,
                           engine::RotateMode::Fast);
}

void DogCollectingObject::IdleAnimation() {
    dogAnimator->SetTrigger("idle");
}

}  // namespace game
