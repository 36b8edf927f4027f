// EndingManager: the ending point at the end of the track and the entry into the ending. Its own
// transform is the point: the character walks to its world position and turns to its world
// orientation. The scene keeps one, moved to the end of each level's track when the level is
// built (PlaceAtTrackEnd), so the stage built around it is wired in the scene like the rest.
#pragma once

#include "engine/core/ActionList.h"
#include "game/framework/Singleton.h"

namespace game {

class EndingManager : public Singleton<EndingManager> {
public:
    // Invoked first when the ending starts; the scene hangs its other reactions to the end of
    // the track on it.
    engine::ActionList<> onStartEnding;
    // How far past the end of the track the point stands, along the track's last direction.
    float distancePastTrackEnd = 2;

    // Invokes onStartEnding, then starts the character's walk to the point
    // (PlayerController::Ending_Move), then announces EndingEvents::endingStarted. Once per
    // track: a second call before the point is placed again only logs a warning, so a doubled
    // wiring cannot start a second walk and a second wait for the Ending state.
    void EndingTrigger();
    // Moves the point distancePastTrackEnd past the end of the player's track (the one its
    // controller follower is bound to), keeping its world orientation, and makes the next
    // EndingTrigger count again. Throws NullReferenceError when the player has no track.
    void PlaceAtTrackEnd();

    [[nodiscard]] bool endingStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace game
