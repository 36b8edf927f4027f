/*
 * Switches the object's bone, looking it up on first use if none is cached.
 */
#include "game/run/DogBoneHanded.h"

namespace game {

void DogBoneHanded::SetBoneEnabled(bool enabled) {
    if (!secondaryMotionBone) secondaryMotionBone = GetComponent<engine::SecondaryMotionBone>();
    secondaryMotionBone->SetEnabled(enabled);
}

}  // namespace game
