// Player: the character that carries the dog. It binds the character to the level's track,
// starts and stops the race (the published speed and whether steering applies), and shows the
// dog stage for the value: one model per stage of the stage table, created under
// visual_parentGO, and the swap that shrinks the shown model away and grows the one for the
// current value in. The steering itself is PlayerController's.
#pragma once

#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "engine/tween/Tween.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/run/DogRunningObject.h"
#include "game/run/ObjectData.h"
#include "game/run/ObjectDataBank.h"

namespace game {

class PlayerController;

// The tag of the player's collider: gates, obstacles, pickups and colour zones react only to it.
inline constexpr const char* kPlayerTag = "Player";

class Player : public engine::SceneSingleton<Player> {
public:
    // --- Movement ---
    // The speed published while the race runs.
    float playerSpeed = 0;
    engine::Ref<PlayerController> playerController;
    // The follower without steering offset (the ending moves along it) and the steering one;
    // Init binds both to the level's track.
    engine::Ref<engine::SplineFollower> plainFollower;
    engine::Ref<engine::SplineFollower> controllerFollower;
    // The starting-value upgrade, read at race start.
    engine::Ref<FloatScriptableData> startingUnit_UpgradeData;
    // The current speed: playerSpeed while racing, else 0.
    engine::Ref<FloatScriptableData> playerSpeedMax;

    // --- Stages ---
    // Run at every stage change.
    engine::ActionList<> onEvolve;
    // Parent of the stage models.
    engine::Ref<engine::SceneObject> visual_parentGO;
    engine::Ref<IntScriptableData> playerEvolutionUnitData;
    engine::Ref<ObjectDataBank> objectDataBankRef;

    // One created model per stage, in table order; empty until Init.
    std::vector<engine::Ref<engine::SceneObject>> objectModelList;
    // The shown stage; -1 before the first one is shown.
    int currentObjectIndex = -1;
    // The stage last shrunk away.
    int oldObjectIndex = 0;
    engine::Ref<ObjectData> currentObjectData;
    // The shown model's component (the ending animates it).
    engine::Ref<DogRunningObject> _currentDogRunningObject;

    // The level's set-up of the player, once, before its first-active step: binds both
    // followers to `track` (each starts over at its beginning), sets the value to
    // `startingyear`, creates one instance of each stage's model template under visual_parentGO
    // (in table order, deactivated) and shows the stage for that value; from then on the end of
    // the track on the controller follower is announced as RunEvents::trackEnded, and
    // RunEvents::runnerPlaced announces the set-up. Throws
    // NullReferenceError for a missing follower, value, table, parent or template; what came
    // before the missing one has been done.
    void Init(engine::SplinePath& track, int startingyear);

    // Move(true), then the value becomes the starting-value upgrade truncated toward zero (12.7
    // gives 12). The stage shown is left as it is until the next gate.
    void StartRace();
    // Publishes playerSpeed (or 0) as the current speed and lets the controller steer (or not).
    void Move(bool move);
    // Move(false).
    void EndRace();

    // Shows the stage for the current value, when it is not the one shown: the old model scales
    // to 0 over 0.5 s and is then deactivated; the new one is activated at scale 0 and grows to 1
    // over 0.5 s; onEvolve runs, then RunEvents::stageChanged; the new model's bones are switched
    // on. `withFX` has no effect.
    // Throws IndexOutOfRangeError when the stage has no model (Init has not run).
    void SetObject(bool withFX);
    // The stage the table gives for `unit`.
    [[nodiscard]] ObjectData& GetObjectData(int unit) const;
    [[nodiscard]] engine::Ref<ObjectData> GetCurrentObjectData() const { return currentObjectData; }
    [[nodiscard]] int GetplayerEvolutionUnitDataValue() const;
    // How far `at` (a world point near the runner, a gate or obstacle it meets) stands from the
    // middle of the runner's track, in the track's right direction; 0 without a track.
    [[nodiscard]] float LateralOnTrack(engine::Vector3 at) const;
    // LateralOnTrack of the scene's Player; 0 when the scene has none.
    [[nodiscard]] static float RunnerLateral(engine::Vector3 at);

    // Numbers the table's stages; nothing is shown yet.
    void OnCreate() override;
    // Publishes a speed of 0, then SetObject(false), which changes nothing when Init ran.
    void OnStart() override;
    // Stops announcing the end of the track.
    void OnDestroy() override;

private:
    void CreateStageModels();
    void ListenForTrackEnd();
    void StopListeningForTrackEnd();
    [[nodiscard]] engine::SceneObject& ModelAt(int index) const;
    // Starts a scale tween on a model, stopping the one still running on it first: a model that
    // is grown again while it still shrinks must not be deactivated by the old shrink.
    engine::Tween& ScaleModel(int index, float to);

    std::vector<engine::TweenHandle> modelTweens_;  // parallel to objectModelList
    // The follower whose end is announced, and the listener on it.
    engine::Ref<engine::SplineFollower> endFollower_;
    engine::ActionList<>::ListenerId endListener_ = 0;
};

}  // namespace game
