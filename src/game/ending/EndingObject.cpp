#include "game/ending/EndingObject.h"

#include "engine/core/Engine.h"
#include "game/ending/EndingEvents.h"
#include "game/ending/SkinManager.h"
#include "game/run/ObjectData.h"
#include "game/run/Player.h"

namespace game {

namespace {
constexpr int kUnlock = engine::Animator::StringToHash("unlock");
}

void EndingObject::Toggle() {
    engine::Transform& dogParent = objectGO->transform();
    const ObjectData& stage = *Player::Instance()->GetCurrentObjectData();
    engine().Instantiate(*stage.modelTemplate, &dogParent);
    PlaceCollectible();
}

void EndingObject::PlaceCollectible() {
    SkinManager& skins = SkinManager::Instance();
    skins.SetFinalSkin();
    // A catalogue with nothing of the player's theme draws none (and says so); the ending goes
    // on without a collectible on the stage.
    const engine::Ref<SkinData> drawn = skins.GetFinalSkinData();
    if (!drawn) return;
    engine().Instantiate(*drawn->dataDogCollectingObject, &frameGO->transform());
}

void EndingObject::TriggerAnimationUnboxing() {
    myAnimator->SetTrigger(kUnlock);
    EndingEvents::unboxing().Invoke();
}

}  // namespace game
