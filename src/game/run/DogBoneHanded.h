// DogBoneHanded: marks a jiggle bone of a dog model (an ear, the tail) so the model's
// DogVisualSystem can switch it on and off.
#pragma once

#include "engine/animation/SecondaryMotionBone.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class DogBoneHanded : public engine::Component {
public:
    // The secondary-motion bone on this object, cached at creation.
    engine::Ref<engine::SecondaryMotionBone> secondaryMotionBone;

    // Enables or disables the bone. Caches it first if this component has not been created yet:
    // the model's DogVisualSystem, higher in the tree, switches bones off in its own creation
    // step, which may run before ours. Throws NullReferenceError when the object has no bone.
    void SetBoneEnabled(bool enabled);

    void OnCreate() override { secondaryMotionBone = GetComponent<engine::SecondaryMotionBone>(); }
};

}  // namespace game
