/*
 * Each accessor owns one function-local static list and returns a reference to it, so announcers
 * and listeners that call the same accessor meet on the same list.
 */
#include "game/run/RunEvents.h"

namespace game {

engine::ActionList<const RunEvents::RunnerPlaced&>& RunEvents::runnerPlaced() {
    // Built on the first call, which C++ makes thread-safe, so code running during static
    // initialisation can already use it, whatever order the source files initialise in.
    static engine::ActionList<const RunnerPlaced&> list;
    return list;
}

engine::ActionList<const RunEvents::GateTaken&>& RunEvents::gateTaken() {
    static engine::ActionList<const GateTaken&> list;
    return list;
}

engine::ActionList<const RunEvents::ObstacleHit&>& RunEvents::obstacleHit() {
    static engine::ActionList<const ObstacleHit&> list;
    return list;
}

engine::ActionList<const RunEvents::PickupTaken&>& RunEvents::pickupTaken() {
    static engine::ActionList<const PickupTaken&> list;
    return list;
}

engine::ActionList<const RunEvents::StageChanged&>& RunEvents::stageChanged() {
    static engine::ActionList<const StageChanged&> list;
    return list;
}

engine::ActionList<const RunEvents::TrackEnded&>& RunEvents::trackEnded() {
    static engine::ActionList<const TrackEnded&> list;
    return list;
}

engine::ActionList<const RunEvents::RunFailed&>& RunEvents::runFailed() {
    static engine::ActionList<const RunFailed&> list;
    return list;
}

}  // namespace game
