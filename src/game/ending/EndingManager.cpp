/*
 * Starts the ending once per track and rearms it when the point is placed again. The level's track
 * must be bound to the player's follower before placing.
 */
#include "game/ending/EndingManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/track/SplinePath.h"
#include "game/ending/EndingEvents.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace game {

void EndingManager::EndingTrigger() {
    if (started_) {
        engine::Log::Warning(
            "EndingManager.EndingTrigger: the ending of this track has already started; this "
            "call starts nothing (is EndingTrigger wired twice?)");
        return;
    }
    // Set before the listeners run, so one that calls EndingTrigger again gets the warning instead
    // of a second start.
    started_ = true;
    onStartEnding.Invoke();
    PlayerController::Instance()->Ending_Move();
    EndingEvents::endingStarted().Invoke();
}

void EndingManager::PlaceAtTrackEnd() {
    const engine::SplineFollower& follower = *Player::Instance()->controllerFollower;
    const engine::SplinePath* track = follower.path();
    if (!track)
        throw engine::NullReferenceError(
            "EndingManager.PlaceAtTrackEnd: the player's follower is on no track yet; build the "
            "level first");
    const engine::SplineSample end = track->Evaluate(1.0);
    transform().SetPosition(end.position + end.tangent * distancePastTrackEnd);
    // Cleared last: a throw above leaves the ending's state as it was.
    started_ = false;
}

}  // namespace game
