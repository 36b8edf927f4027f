// RunFailure: a run fails when an obstacle hits while the player has no value left to lose. The
// hit that leaves the value at 0 or below asks the game for its Fail state; once the state
// machine has entered it, RunEvents::runFailed is announced. What failing looks like (the runner
// stopping, the ragdoll, the "Try again" button) is the Fail state's wiring.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/track/SplineFollower.h"
#include "game/run/RunEvents.h"

namespace game {

class RunFailure : public engine::Component {
public:
    // The runner's follower, for where along the track the run failed; may be empty.
    engine::Ref<engine::SplineFollower> follower;

    // Listens to the run's obstacle hits while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The reaction to one hit (after both of its value changes). Without a
    // StateTransitionManager, its state machine or its Fail state: the engine's null-reference
    // error.
    void OnObstacleHit(const RunEvents::ObstacleHit& hit);

private:
    // 0 while not listening: listener ids start at 1.
    engine::Listening<const RunEvents::ObstacleHit&> _listener;
};

}  // namespace game
