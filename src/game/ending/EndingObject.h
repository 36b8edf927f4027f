// EndingObject: the unboxing stage of the ending screen. Toggle puts a copy of the run's final dog
// model under objectGO and the collectible drawn for this run under frameGO; the stage's animator
// then plays the unboxing ("unlock"). The copies stay until the scene is reloaded.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/framework/Singleton.h"

namespace game {

class EndingObject : public Singleton<EndingObject> {
public:
    // Parent of the copy of the run's final dog model.
    engine::Ref<engine::SceneObject> objectGO;
    // Parent of the collectible's model.
    engine::Ref<engine::SceneObject> frameGO;
    // The stage's animations; trigger "unlock" plays the unboxing.
    engine::Ref<engine::Animator> myAnimator;

    // In order: a copy of the template of the player's current dog stage under objectGO (with
    // the template's local placement); then the collectible of this run is chosen and its model
    // placed under frameGO. A draw that finds no collectible leaves the stage with the dog only.
    // Throws NullReferenceError for a missing objectGO, player or stage template.
    void Toggle();
    // Trigger "unlock" on myAnimator, then EndingEvents::unboxing.
    void TriggerAnimationUnboxing();

private:
    // Chooses the collectible of this run and places its model under frameGO.
    void PlaceCollectible();
};

}  // namespace game
