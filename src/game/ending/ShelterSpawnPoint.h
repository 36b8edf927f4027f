// ShelterSpawnPoint: one place of the shelter. Its transform is where the collectible's model
// stands; an owned collectible shows its model there, and one kept since the last visit pops in
// with confetti first. The unlock is finished at once when the place is switched off halfway
// (the player leaves the shelter), so no model stays half-grown and no flag stays set; a place
// destroyed halfway leaves the flags set, and the next visit plays the unlock.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "game/ending/SkinData.h"

namespace game {

class ShelterSpawnPoint : public engine::Component {
public:
    static constexpr float kUnlockWaitSeconds = 0.5f;
    static constexpr float kPopInSeconds = 0.7f;

    // Played when the model pops in during the unlock.
    engine::Ref<engine::ParticleEffect> confettiFX;
    engine::ActionList<> onStartShelfUnlockAnim;
    engine::ActionList<> onSEndShelfUnlockAnim;
    // The collectible given to this place by the last filling.
    engine::Ref<SkinData> mySkinData;

    // Shows the collectible when it is owned (read again from the store): with the unlock when
    // it is just unlocked, else its model at once. A collectible not owned leaves the place as
    // authored.
    void AssignSkinData(SkinData& data);
    // The unlock: 0.5 s, then confetti and the model growing from 0 to 1 over 0.7 s (out-elastic),
    // then onSEndShelfUnlockAnim and both just-unlocked flags (stored and in memory) cleared.
    engine::Routine AnimUnlock(engine::Ref<SkinData> d);

    // The model this place shows, or nullptr.
    [[nodiscard]] engine::SceneObject* model() const { return model_.get(); }
    [[nodiscard]] bool isUnlocking() const { return unlocking_; }

    // Finishes an unlock under way (see the top of the file).
    void OnDisable() override;

private:
    engine::SceneObject& SpawnModel(const SkinData& data);
    // The end of the unlock: full size, the end event, the flags, the announcement.
    void FinishUnlock();

    engine::Ref<engine::SceneObject> model_;
    engine::TweenHandle popIn_;
    engine::RoutineHandle unlock_;
    bool unlocking_ = false;
};

}  // namespace game
