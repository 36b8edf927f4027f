// ObjectDataBank: the stage table: the dog stages in designer order (DOG1 to DOG7 with rising
// thresholds, normally) and the stage shown when no other qualifies.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "game/run/ObjectData.h"

namespace game {

class ObjectDataBank : public engine::Asset {
public:
    std::vector<engine::Ref<ObjectData>> objectDatasList;
    // Normally the first stage.
    engine::Ref<ObjectData> lowestValueObjectData;

    // Gives each stage its position in objectDatasList as its index. An empty entry throws
    // NullReferenceError.
    void ManualAwake();
    // The stage for the value `year`: the one with the greatest threshold at or below it, the
    // first in list order among equal thresholds; lowestValueObjectData when no stage has a
    // threshold above the lowest stage's and at or below the value (below every threshold, or an
    // empty table). Throws NullReferenceError when lowestValueObjectData or an entry is empty.
    [[nodiscard]] ObjectData& GetObjectInTimeline(int year) const;
    [[nodiscard]] int GetLenghtOfObjectList() const noexcept {
        return static_cast<int>(objectDatasList.size());
    }
};

}  // namespace game
