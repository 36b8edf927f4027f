/*
 * Hands a named value to the listeners of one shared list, which is built when first asked for.
 */
#include "game/levels/GameAnalytics.h"

namespace game {

void GameAnalytics::TrackDesignEvent(std::string_view eventName, float eventValue) {
    designEvent().Invoke(DesignEvent{eventName, eventValue});
}

engine::ActionList<const GameAnalytics::DesignEvent&>& GameAnalytics::designEvent() {
    static engine::ActionList<const DesignEvent&> list;
    return list;
}

}  // namespace game
