/*
 * Shows a collectible's model at this place, either at once or through a timed unlock.
 * AssignSkinData picks the path; the unlock runs in AnimUnlock and ends in FinishUnlock, which
 * OnDisable also calls to complete it early. The unlocking_ flag links the two and is true only
 * while an unlock is pending.
 */
#include "game/ending/ShelterSpawnPoint.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/ending/EndingEvents.h"

namespace game {

void ShelterSpawnPoint::AssignSkinData(SkinData& data) {
    mySkinData = &data;
    if (!data.GetOwnerState()) return;
    if (mySkinData->justUnlocked) {
        onStartShelfUnlockAnim.Invoke();
        unlocking_ = true;
        unlock_ = StartRoutine(AnimUnlock(&data));
        return;
    }
    SpawnModel(data);
}

engine::SceneObject& ShelterSpawnPoint::SpawnModel(const SkinData& data) {
    engine::SceneObject& made = engine().Instantiate(*data.dataDogCollectingObject, &transform());
    model_ = &made;
    return made;
}

engine::Routine ShelterSpawnPoint::AnimUnlock(engine::Ref<SkinData> d) {
    co_await engine::WaitSeconds(kUnlockWaitSeconds);
    confettiFX->Play();
    engine::Transform& grown = SpawnModel(*d).transform();
    grown.SetLocalScale(engine::Vector3::zero());
    popIn_ = engine::Tweens::Scale(grown, 1.0f, kPopInSeconds).SetEase(engine::Ease::OutElastic);
    co_await engine::WaitSeconds(kPopInSeconds);
    FinishUnlock();
}

void ShelterSpawnPoint::FinishUnlock() {
    // Cleared before the events run, so a listener that disables this place makes OnDisable return
    // at once instead of finishing the unlock a second time.
    unlocking_ = false;
    unlock_ = {};
    // Ending the tween and then setting full size gives the same result whether the pop-in had run
    // out or was cut off halfway.
    popIn_.Kill();
    if (engine::SceneObject* shown = model_.get())
        shown->transform().SetLocalScale(engine::Vector3::one());
    SkinData& skin = *mySkinData;
    onSEndShelfUnlockAnim.Invoke();
    skin.HasBeenUnlockedAnimated();
    EndingEvents::shelterUnlocked().Invoke({.name = skin.skinName, .key = skin.save_StoreKey});
}

void ShelterSpawnPoint::OnDisable() {
    if (!unlocking_) return;
    // Deactivating the object has stopped the routine already; disabling only this component
    // has not.
    if (unlock_) StopRoutine(unlock_);
    if (object().destroyed()) {
        // Going with the scene before the unlock was seen: the flags stay, so the next visit
        // plays it.
        unlocking_ = false;
        popIn_.Kill();
        return;
    }
    // Within the first 0.5 s the model has not been made yet, so it is made here.
    if (!model_ && mySkinData) SpawnModel(*mySkinData);
    FinishUnlock();
}

}  // namespace game
