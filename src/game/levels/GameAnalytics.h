// GameAnalytics: the game's one door to analytics. Until the publisher's kit is connected a call
// only announces itself on a process-wide list, so the headless bot (and tests) can follow what
// the game would report. Like RunEvents, a listener added once hears every scene; whoever adds
// one removes it again before it goes.
//
//   designEvent   a design event (a named value), e.g. a collectible's first sell-or-keep answer
//
// Announcing costs no allocation: the name is handed as a view, valid during the call.
#pragma once

#include <string_view>

#include "engine/core/ActionList.h"

namespace game {

class GameAnalytics {
public:
    GameAnalytics() = delete;

    struct DesignEvent {
        std::string_view name;
        float value = 0;
    };

    static void TrackDesignEvent(std::string_view eventName, float eventValue);

    [[nodiscard]] static engine::ActionList<const DesignEvent&>& designEvent();
};

}  // namespace game
