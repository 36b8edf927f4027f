// EveryNthLevel: wiring for "every second level" (an interstitial after every other level, say).
// Check is wired to the end of a level, after the level number has moved on, so the number is
// the count of levels finished; onReached runs when that count is a positive multiple of
// interval.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/IntScriptableData.h"

namespace game {

class EveryNthLevel : public engine::Component {
public:
    // The shared level number, counted from 0.
    engine::Ref<IntScriptableData> levelID;
    // Every how many finished levels onReached runs; 0 or less: never.
    int interval = 2;
    engine::ActionList<> onReached;

    // Runs onReached when levelID's value is above 0 and a multiple of interval. Throws
    // NullReferenceError without a levelID.
    void Check();
};

}  // namespace game
