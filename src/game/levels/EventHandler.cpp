/*
 * Forwards each milestone to the kit's default analytics, fetching the kit anew on every call and
 * keeping no state, so repeated calls are passed on as repeated reports.
 */
#include "game/levels/EventHandler.h"

#include "game/levels/Pondrel.h"

namespace game {

void EventHandler::Event_LevelStarted(int id) {
    Pondrel::Instance().DefaultAnalytics().LevelStarted(id);
}

void EventHandler::Event_LevelCompleted() {
    Pondrel::Instance().DefaultAnalytics().LevelCompleted();
}

void EventHandler::Event_LevelFailed() {
    Pondrel::Instance().DefaultAnalytics().LevelFailed();
}

void EventHandler::Event_GameplayStarted() {
    Pondrel::Instance().DefaultAnalytics().GameplayStarted();
}

void EventHandler::Event_MainMenuLoaded() {
    Pondrel::Instance().DefaultAnalytics().MainMenuLoaded();
}

}  // namespace game
