// DogVisualSystem: the jiggle bones of one dog model. They rest while the model waits in the
// player's list and wake up when the model becomes the shown stage.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/run/DogBoneHanded.h"

namespace game {

class DogVisualSystem : public engine::Component {
public:
    std::vector<engine::Ref<DogBoneHanded>> myDogBoneHandedList;

    // Enables (true) or disables every listed bone. An empty entry throws NullReferenceError.
    void SetBoneState(bool s);

    void OnCreate() override { SetBoneState(false); }
};

}  // namespace game
