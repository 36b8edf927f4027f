// ObjectData: one dog stage of the stage table: the lowest value at which it shows, and the
// template of its model.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"  // Prefab.h needs it complete
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace game {

class ObjectData : public engine::Asset {
public:
    enum class objectEnumType { DOG1 = 0, DOG2, DOG3, DOG4, DOG5, DOG6, DOG7 };

    // Position in the stage table; set by ObjectDataBank::ManualAwake.
    int index = 0;
    // Threshold: the lowest value at which this stage is shown.
    int unitDisplay = 0;
    // The stage's dog model; carries a DogRunningObject.
    engine::Ref<engine::Prefab> modelTemplate;
    // A label for designers; no code reads it.
    objectEnumType myObjectType = objectEnumType::DOG1;

    void ManualAwake(int a) noexcept { index = a; }
    [[nodiscard]] int GetIndex() const noexcept { return index; }
};

}  // namespace game
