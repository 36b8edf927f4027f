// Player: the character that carries the dog. This is its stage side: one model per stage of
// the stage table, created under visual_parentGO, and the swap that shrinks the shown model away
// and grows the one for the current value in. (Steering along the track lives elsewhere.)
#pragma once

#include <vector>

#include "engine/ActionList.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/SceneSingleton.h"
#include "engine/Tween.h"
#include "game/framework/IntScriptableData.h"
#include "game/run/DogRunningObject.h"
#include "game/run/ObjectData.h"
#include "game/run/ObjectDataBank.h"

namespace game {

class Player : public engine::SceneSingleton<Player> {
public:
    // Run at every stage change.
    engine::ActionList<> onEvolve;
    // Parent of the stage models.
    engine::Ref<engine::SceneObject> visual_parentGO;
    engine::Ref<IntScriptableData> playerEvolutionUnitData;
    engine::Ref<ObjectDataBank> objectDataBankRef;

    // One created model per stage, in table order; empty until InitStages.
    std::vector<engine::Ref<engine::SceneObject>> objectModelList;
    // The shown stage; -1 before the first one is shown.
    int currentObjectIndex = -1;
    // The stage last shrunk away.
    int oldObjectIndex = 0;
    engine::Ref<ObjectData> currentObjectData;
    // The shown model's component (the ending animates it).
    engine::Ref<DogRunningObject> _currentDogRunningObject;

    // The stage step of the level's player set-up: one instance of each stage's model template
    // under visual_parentGO, appended to objectModelList in table order and deactivated; then
    // SetObject(false) shows the stage for the current value. Runs once per player, before its
    // first-active step. The track set-up, Init(track, startingyear), sets the value and then
    // calls this. Throws NullReferenceError for a missing table, parent or template.
    void InitStages();

    // Shows the stage for the current value, when it is not the one shown: the old model scales
    // to 0 over 0.5 s and is then deactivated; the new one is activated at scale 0 and grows to 1
    // over 0.5 s; onEvolve runs; the new model's bones are switched on. `withFX` has no effect.
    // Throws IndexOutOfRangeError when the stage has no model (InitStages has not run).
    void SetObject(bool withFX);
    // The stage the table gives for `unit`.
    [[nodiscard]] ObjectData& GetObjectData(int unit) const;
    [[nodiscard]] engine::Ref<ObjectData> GetCurrentObjectData() const { return currentObjectData; }
    [[nodiscard]] int GetplayerEvolutionUnitDataValue() const;

    // Numbers the table's stages; nothing is shown yet.
    void OnCreate() override;
    // SetObject(false): shows the first stage unless InitStages already did.
    void OnStart() override;

private:
    [[nodiscard]] engine::SceneObject& ModelAt(int index) const;
    // Starts a scale tween on a model, stopping the one still running on it first: a model that
    // is grown again while it still shrinks must not be deactivated by the old shrink.
    engine::Tween& ScaleModel(int index, float to);

    std::vector<engine::TweenHandle> modelTweens_;  // parallel to objectModelList
};

}  // namespace game
