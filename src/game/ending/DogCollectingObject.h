// DogCollectingObject: the root component of a collectible dog's model (the ending's unboxing
// stage and the shelter show it): the pivot that turns it and its animator, told "idle" as soon
// as the model is created.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class DogCollectingObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> dogPivot;
    engine::Ref<engine::Animator> dogAnimator;

    void OnCreate() override { IdleAnimation(); }

    // Turns dogPivot to the world's axes (Euler 0, 0, 0), the shortest way, over 0.5 s. For
    // designer wiring.
    void SetEndingAnimation();
    // Fires the trigger "idle" on dogAnimator.
    void IdleAnimation();
};

}  // namespace game
