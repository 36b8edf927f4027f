// DogRunningObject: the root component of a dog stage model: where the dog sits and is held,
// its animator and its jiggle bones.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/run/DogVisualSystem.h"

namespace game {

class DogRunningObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> dogPivot;
    engine::Ref<engine::SceneObject> handRight;
    engine::Ref<engine::SceneObject> handLeft;
    engine::Ref<engine::Animator> dogAnimator;
    engine::Ref<DogVisualSystem> MyDogVisualSystem;

    // Enables dogAnimator, then fires its trigger "idle" when `state`, else "stop". For
    // designer wiring.
    void SetAnimatorState(bool state);

    // The ending, once the character stands on the ending point: dogPivot turns to the world
    // rotation of Euler (0, 180, 0) over 0.5 s; then, at once, it drops to world height 0 over
    // 0.7 s (announced as EndingEvents::dogDown when down), both hands shrink to nothing over
    // 0.5 s, the bones' secondary motion stops, and the character steps forward
    // (PlayerController::EndingMove2).
    void SetEndingAnimation();
    // The bark at the end of the step forward: trigger "bark" on dogAnimator.
    void SetEndingAnimation2();
};

}  // namespace game
