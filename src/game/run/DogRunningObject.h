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
};

}  // namespace game
