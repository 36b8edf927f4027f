/*
 * Binds the runner to a track and shows the stage model that matches the current value. OnCreate
 * readies the stage table; Init then sets the value, builds the models and shows the first one;
 * later SetObject calls swap models once the value has crossed into another stage. The shared
 * value object is read afresh on each lookup, so a change made elsewhere counts at the next call.
 * Models and tween handles are addressed by the same stage index, so the model list must keep the
 * table's order.
 */
#include "game/run/Player.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"
#include "game/run/PlayerController.h"
#include "game/run/RunEvents.h"

namespace game {

namespace {
constexpr float kSwapSeconds = 0.5f;
}

void Player::OnCreate() {
    objectDataBankRef->ManualAwake();
    // No stage has index -1, so the first successful SetObject can't mistake its stage for one
    // already shown.
    currentObjectIndex = -1;
    oldObjectIndex = 0;
}

void Player::OnStart() {
    playerSpeedMax->SetValue(0.0f);
    SetObject(false);
}

void Player::Init(engine::SplinePath& track, int startingyear) {
    plainFollower->SetPath(&track);
    controllerFollower->SetPath(&track);
    // The value must be in place before CreateStageModels, which ends by showing the stage for it.
    playerEvolutionUnitData->SetValue(startingyear);
    CreateStageModels();
    ListenForTrackEnd();
    const RunEvents::RunnerPlaced placed{&track};
    RunEvents::runnerPlaced().Invoke(placed);
}

void Player::ListenForTrackEnd() {
    // Dropping the earlier registration first means a repeated call leaves one listener, not two
    // announcements per track end.
    StopListeningForTrackEnd();
    engine::SplineFollower& follower = *controllerFollower;
    // The follower is remembered separately, so the listener is removed from the one it was added
    // to even if controllerFollower is reassigned. The listener captures this, which is why
    // OnDestroy has to remove it.
    endFollower_ = &follower;
    endListener_ = follower.onEndReached.AddListener([this] {
        const RunEvents::TrackEnded ended{GetplayerEvolutionUnitDataValue()};
        RunEvents::trackEnded().Invoke(ended);
    });
}

void Player::StopListeningForTrackEnd() {
    if (engine::SplineFollower* follower = endFollower_.get())
        follower->onEndReached.RemoveListener(endListener_);
    endFollower_ = nullptr;
}

void Player::OnDestroy() {
    StopListeningForTrackEnd();
}

void Player::StartRace() {
    Move(true);
    // The upgrade's whole part (toward zero), saturating for a value beyond the int range.
    playerEvolutionUnitData->SetValue(
        engine::Mathf::TruncateToInt(startingUnit_UpgradeData->Value()));
}

void Player::Move(bool move) {
    playerSpeedMax->SetValue(move ? playerSpeed : 0.0f);
    playerController->canMove = move;
}

void Player::EndRace() {
    Move(false);
}

void Player::CreateStageModels() {
    ObjectDataBank& table = *objectDataBankRef;
    engine::Transform& parent = visual_parentGO->transform();
    for (const auto& stage : table.objectDatasList) {
        engine::SceneObject& model = engine().Instantiate(*stage->modelTemplate, &parent);
        objectModelList.emplace_back(model);
        // All models start hidden, and SetObject below activates just the one that is needed.
        model.SetActive(false);
    }
    SetObject(false);
}

void Player::SetObject(bool /*withFX*/) {
    ObjectDataBank& table = *objectDataBankRef;
    const int index = table.GetObjectInTimeline(GetplayerEvolutionUnitDataValue()).GetIndex();
    // Staying within a stage ends here, so listeners of onEvolve hear real changes only and a
    // running grow tween isn't restarted.
    if (index == currentObjectIndex) return;
    // The new stage and its model are found before anything changes: a call that fails leaves
    // the stage unrecorded, so the next call tries the swap again.
    if (index < 0 || index >= table.GetLenghtOfObjectList())
        throw engine::IndexOutOfRangeError("Player.SetObject: stage " + std::to_string(index) +
                                           " is not in the stage table");
    engine::SceneObject& model = ModelAt(index);
    oldObjectIndex = currentObjectIndex;
    // On the first showing the old index is -1: nothing shrinks, and the stage-changed event
    // carries -1 as its previous stage.
    if (oldObjectIndex >= 0) {
        // The callback holds its own reference and tests it, because the model may be gone when
        // the shrink ends half a second later.
        engine::Ref<engine::SceneObject> old = ModelAt(oldObjectIndex);
        ScaleModel(oldObjectIndex, 0.0f).OnComplete([old] {
            if (old) old->SetActive(false);
        });
    }
    currentObjectData = table.objectDatasList[static_cast<size_t>(index)];
    currentObjectIndex = index;

    model.SetActive(true);
    model.transform().SetLocalScale(engine::Vector3::zero());
    ScaleModel(index, 1.0f);
    onEvolve.Invoke();
    const ObjectData* stage = currentObjectData.get();
    const RunEvents::StageChanged changed{
        index, oldObjectIndex, stage ? std::string_view(stage->name) : std::string_view(),
        GetplayerEvolutionUnitDataValue()};
    RunEvents::stageChanged().Invoke(changed);
    // Set after both announcements, so a listener that reads this field during them still finds
    // the previous model's component.
    _currentDogRunningObject = model.GetComponent<DogRunningObject>();
    _currentDogRunningObject->MyDogVisualSystem->SetBoneState(true);
}

ObjectData& Player::GetObjectData(int unit) const {
    return objectDataBankRef->GetObjectInTimeline(unit);
}

int Player::GetplayerEvolutionUnitDataValue() const {
    return playerEvolutionUnitData->Value();
}

float Player::LateralOnTrack(engine::Vector3 at) const {
    // The runner is at the thing it meets: the nearest point on the track is looked for near the
    // runner's.
    constexpr float kNearRunner = 8.0f;
    const engine::SplineFollower* follower = controllerFollower.get();
    const engine::SplinePath* path = follower ? follower->path() : nullptr;
    if (!path) return 0;
    return path->Lateral(at, path->ProjectNear(at, follower->percent(), kNearRunner));
}

float Player::RunnerLateral(engine::Vector3 at) {
    const Player* player = Instance().get();
    return player ? player->LateralOnTrack(at) : 0;
}

engine::SceneObject& Player::ModelAt(int index) const {
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number.
    if (index < 0 || static_cast<size_t>(index) >= objectModelList.size())
        throw engine::IndexOutOfRangeError("Player: no stage model " + std::to_string(index) +
                                           " (" + std::to_string(objectModelList.size()) +
                                           " created; Init must run first)");
    return *objectModelList[static_cast<size_t>(index)];
}

engine::Tween& Player::ScaleModel(int index, float to) {
    engine::SceneObject& model = ModelAt(index);
    // Handles are added when first needed. The resize comes before the reference below is taken,
    // because growing the vector could leave that reference dangling.
    if (modelTweens_.size() < objectModelList.size()) modelTweens_.resize(objectModelList.size());
    engine::TweenHandle& running = modelTweens_[static_cast<size_t>(index)];
    running.Kill();
    engine::Tween& tween = engine::Tweens::Scale(model.transform(), to, kSwapSeconds);
    running = tween;
    return tween;
}

}  // namespace game
