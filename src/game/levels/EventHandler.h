// EventHandler: where the game reports its level and gameplay milestones to analytics. The
// analytics kit is not wired in yet, so each report is accepted and goes nowhere.
#pragma once

#include "game/framework/Singleton.h"

namespace game {

class EventHandler : public Singleton<EventHandler> {
public:
    // A level has been built and is about to be played; `levelId` counts from 0.
    void Event_LevelStarted(int levelId) { (void)levelId; }
};

}  // namespace game
