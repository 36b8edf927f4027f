/*
 * Numbers the stages and picks the one that fits a value.
 */
#include "game/run/ObjectDataBank.h"

namespace game {

void ObjectDataBank::ManualAwake() {
    for (size_t i = 0; i < objectDatasList.size(); ++i)
        objectDatasList[i]->ManualAwake(static_cast<int>(i));
}

ObjectData& ObjectDataBank::GetObjectInTimeline(int year) const {
    ObjectData* result = &*lowestValueObjectData;
    // With thresholds 0, 100 and 500 and the lowest stage at 0, the value 300 selects 100.
    for (const auto& entry : objectDatasList) {
        ObjectData& s = *entry;
        if (s.unitDisplay <= year && s.unitDisplay > result->unitDisplay) result = &s;
    }
    return *result;
}

}  // namespace game
