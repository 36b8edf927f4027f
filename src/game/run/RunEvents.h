// RunEvents: the run's milestones, announced by the game pieces where they happen, for whoever
// follows a run from outside the scene (the headless bot's log, later analytics and tutorials).
// Process-wide, like the data bank: a listener added once hears every level, across scene
// reloads; whoever adds one removes it again before it goes.
//
//   runnerPlaced  Player::Init put the runner at the start of a level's track
//   gateTaken     a gate was run through and applied (after the stage swap it caused)
//   obstacleHit   the runner ran into an armed obstacle (after both value changes)
//   pickupTaken   the runner touched a pickup (after its flash and its actions)
//   stageChanged  the dog stage shown changed, the first one of a level included (from = -1)
//   trackEnded    the runner's follower reached the end of the track, once per track
//   runFailed     an obstacle hit with the value spent put the game in its Fail state
//
// Announcing costs no allocation: payloads are small values handed by reference.
#pragma once

#include <string_view>

#include "engine/core/ActionList.h"
#include "engine/track/SplinePath.h"
#include "game/run/DataCollectible.h"
#include "game/run/EvolutionUnitManager.h"

namespace game {

class RunEvents {
public:
    RunEvents() = delete;

    struct RunnerPlaced {
        engine::SplinePath* track = nullptr;
    };
    struct GateTaken {
        EvolutionUnitManager::evolutionUnitAction action =
            EvolutionUnitManager::evolutionUnitAction::ADD;
        // The amount the gate showed (a REMOVE's is positive; it was taken away).
        int amount = 0;
        // Where the gate stood across the runner's track: its offset from the middle in the
        // track's right direction (0 without a track).
        float lateral = 0;
        // The player's value after the gate.
        int value = 0;
    };
    struct ObstacleHit {
        // The player's value after the tenth and the malus were taken.
        int value = 0;
        // The obstacle's malus (as authored).
        int malus = 0;
        // The obstacle's offset from the track's middle, as GateTaken's.
        float lateral = 0;
        // What the hit took: the value before it minus the value after it.
        int taken = 0;
    };
    struct PickupTaken {
        DataCollectible::CollectibleType type = DataCollectible::CollectibleType::DATA;
        // The pickup's offset from the track's middle, as GateTaken's.
        float lateral = 0;
    };
    struct StageChanged {
        int index = 0;
        // The stage shown before; -1 for the first stage of a level.
        int from = -1;
        // The stage's asset name (valid during the call).
        std::string_view name;
        int value = 0;
    };
    struct TrackEnded {
        // The player's value at the end.
        int value = 0;
    };
    struct RunFailed {
        // The player's value when the run failed (0 unless the value may go negative).
        int value = 0;
        // The failing obstacle's offset from the track's middle, as GateTaken's.
        float lateral = 0;
        // How far along its track the runner was, 0 to 1 (0 without a follower).
        double percent = 0;
    };

    [[nodiscard]] static engine::ActionList<const RunnerPlaced&>& runnerPlaced();
    [[nodiscard]] static engine::ActionList<const GateTaken&>& gateTaken();
    [[nodiscard]] static engine::ActionList<const ObstacleHit&>& obstacleHit();
    [[nodiscard]] static engine::ActionList<const PickupTaken&>& pickupTaken();
    [[nodiscard]] static engine::ActionList<const StageChanged&>& stageChanged();
    [[nodiscard]] static engine::ActionList<const TrackEnded&>& trackEnded();
    [[nodiscard]] static engine::ActionList<const RunFailed&>& runFailed();
};

}  // namespace game
