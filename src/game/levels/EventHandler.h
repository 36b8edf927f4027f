// EventHandler: where the game reports its level and gameplay milestones to the publisher kit's
// analytics (Pondrel.h). Each operation is one call into the kit.
#pragma once

#include "game/framework/Singleton.h"

namespace game {

class EventHandler : public Singleton<EventHandler> {
public:
    // A level has been built and is about to be played; `id` counts from 0 (the level loader).
    void Event_LevelStarted(int id);
    // The player has left the level by answering its collectible (the sell-or-keep screen).
    void Event_LevelCompleted();
    // Scene wiring: the run failed.
    void Event_LevelFailed();
    // Scene wiring: the run started.
    void Event_GameplayStarted();
    // Scene wiring: the menu is showing.
    void Event_MainMenuLoaded();
};

}  // namespace game
