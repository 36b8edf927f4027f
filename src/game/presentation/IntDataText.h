// IntDataText: the integer kind of DataText, shown `offset` above the bound value (a level
// number counted from 1 over an index from 0). A count eases out over the float range between
// the two values and shows each step rounded to the nearest integer (a half to the even one),
// ending exactly on the new value.
#pragma once

#include "engine/core/ActionList.h"
#include "game/framework/DataAccessor.h"
#include "game/framework/IntScriptableData.h"
#include "game/presentation/DataText.h"

namespace game {

class IntDataText : public DataText<IntScriptableData, IntDataAccessor, int> {
public:
    int offset = 0;
    // Raised with every number the label shows.
    engine::ActionList<int> onValueChanged;

    // CurrentValue := v + offset, then onValueChanged(v + offset).
    void UpdateCurrentValue(int v) override;
    engine::TweenHandle CreateAnimateTween(int start, int end, float duration) override;

protected:
    int DisplayedSource() const override;
};

}  // namespace game
