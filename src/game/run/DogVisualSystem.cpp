/*
 * Passes one switch to the listed bones in order, ending at the first that throws.
 */
#include "game/run/DogVisualSystem.h"

namespace game {

void DogVisualSystem::SetBoneState(bool s) {
    for (const auto& bone : myDogBoneHandedList) bone->SetBoneEnabled(s);
}

}  // namespace game
