#include "game/ending/EndingObject.h"

#include "engine/core/Engine.h"
#include "game/ending/EndingEvents.h"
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
    // Filled in with the collectible catalogue: SkinManager::Instance().SetFinalSkin(), then, when
    // GetFinalSkinData() gives a skin, its dataDogCollectingObject instantiated under frameGO and
    // EndingEvents::collectibleDrawn announced. An empty draw places nothing.
}

void EndingObject::TriggerAnimationUnboxing() {
    myAnimator->SetTrigger(kUnlock);
    EndingEvents::unboxing().Invoke();
}

}  // namespace game
