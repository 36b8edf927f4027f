/*
 * Plays the dog's part of the ending as a chain of tweens: the end of the turn starts the drop,
 * the shrinking hands and the character's step together, and the end of the drop raises the event.
 * The bark is a separate call.
 */
#include "game/run/DogRunningObject.h"

#include "engine/tween/Tweens.h"
#include "game/ending/EndingEvents.h"
#include "game/run/PlayerController.h"

namespace game {

void DogRunningObject::SetAnimatorState(bool state) {
    engine::Animator& animator = *dogAnimator;
    // Also enabled for "stop", which is only a trigger here; nothing in this class disables the
    // animator again.
    animator.SetEnabled(true);
    animator.SetTrigger(state ? "idle" : "stop");
}

namespace {
constexpr int kBark = engine::Animator::StringToHash("bark");
constexpr float kTurnSeconds = 0.5f;
constexpr float kDropSeconds = 0.7f;
constexpr float kHandsSeconds = 0.5f;
}  // namespace

void DogRunningObject::SetEndingAnimation() {
    engine::Tweens::Rotate(dogPivot->transform(), engine::Quaternion::Euler(0, 180, 0),
                           kTurnSeconds)
        .OnComplete([this] {
            // The drop and the shrinks start together, so the hands are gone at 0.5 s and the dog
            // lands at 0.7 s, 1.2 s after the call.
            engine::Tweens::MoveY(dogPivot->transform(), 0, kDropSeconds).OnComplete([] {
                EndingEvents::dogDown().Invoke();
            });
            engine::Tweens::Scale(handRight->transform(), engine::Vector3::zero(), kHandsSeconds);
            engine::Tweens::Scale(handLeft->transform(), engine::Vector3::zero(), kHandsSeconds);
            MyDogVisualSystem->SetBoneState(false);
            PlayerController::Instance()->EndingMove2();
        });
}

void DogRunningObject::SetEndingAnimation2() {
    dogAnimator->SetTrigger(kBark);
}

}  // namespace game
