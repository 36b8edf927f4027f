/*
 * While enabled, a subscription feeds obstacle hits to OnObstacleHit, which requests the Fail
 * state, reads the current state back and announces the failure when the two match.
 */
#include "game/run/RunFailure.h"

#include "game/levels/StateTransitionManager.h"

namespace game {

void RunFailure::OnEnable() {
    _listener.Listen(RunEvents::obstacleHit(),
                     [this](const RunEvents::ObstacleHit& hit) { OnObstacleHit(hit); });
}

void RunFailure::OnDisable() {
    _listener.Stop();
}

void RunFailure::OnObstacleHit(const RunEvents::ObstacleHit& hit) {
    // A hit that leaves 1 is survived; one that leaves 0 or -3 goes on to request the Fail state.
    if (hit.value > 0) return;
    StateTransitionManager& flow = StateTransitionManager::Instance();
    State* fail = flow.StateFor(States::Fail);
    flow.SetState(fail);
    // The state machine may refuse (the run already over, say): then nothing failed.
    StateMachineRunner* runner = (*flow.stateMachineManager).Runner();
    if (!fail || !runner || runner->CurrentState() != fail) return;
    const engine::SplineFollower* along = follower.get();
    RunEvents::runFailed().Invoke({hit.value, hit.lateral, along ? along->percent() : 0});
}

}  // namespace game
