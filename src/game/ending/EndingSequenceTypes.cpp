// Field and operation names are the C++ member names, so content reads like the code.
#include "game/ending/EndingSequenceTypes.h"

#include "game/ending/EndingGainManager.h"
#include "game/ending/EndingManager.h"
#include "game/ending/EndingObject.h"
#include "game/ending/MatrixManager.h"
#include "game/ending/SellKeepCanvas.h"

namespace game {

// Each quoted string is the name content uses to reach the member beside it. Changing a string
// breaks content that spells the old name, while renaming only the C++ member does not. Required
// applies to the field named just before it, so keep each pair together when adding or moving
// fields.
void RegisterEndingSequenceTypes(engine::TypeRegistry& r) {
    r.AddComponent<EndingManager>("EndingManager")
        .Field("onStartEnding", &EndingManager::onStartEnding)
        .Field("distancePastTrackEnd", &EndingManager::distancePastTrackEnd)
        .Operation("EndingTrigger", &EndingManager::EndingTrigger)
        .Operation("PlaceAtTrackEnd", &EndingManager::PlaceAtTrackEnd);
    // Toggle only places the models and TriggerAnimationUnboxing only plays the animation. Neither
    // calls the other, so each is offered as an operation of its own.
    r.AddComponent<EndingObject>("EndingObject")
        .Field("objectGO", &EndingObject::objectGO)
        .Field("frameGO", &EndingObject::frameGO)
        .Field("myAnimator", &EndingObject::myAnimator)
        .Operation("Toggle", &EndingObject::Toggle)
        .Operation("TriggerAnimationUnboxing", &EndingObject::TriggerAnimationUnboxing);
    using G = EndingGainManager;
    r.AddComponent<G>("EndingGainManager")
        .Field("cashGainText", &G::cashGainText)
        .Field("playerEvolutionUnitData", &G::playerEvolutionUnitData)
        .Field("moneyBoostUpgrade", &G::moneyBoostUpgrade)
        .Field("gainAmount", &G::gainAmount)
        .Field("coinBurst", &G::coinBurst)
        .Operation("SetGain", &G::SetGain)
        .Operation("Pay", &G::Pay)
        .Operation("PayWithCoins", &G::PayWithCoins);
    r.AddComponent<MatrixManager>("MatrixManager")
        .Field("matrixParticle", &MatrixManager::matrixParticle)
        .Operation("Toggle", &MatrixManager::Toggle);
    using S = SellKeepCanvas;
    // All five fields are required because SellKeepCanvas::OnCreate dereferences every one of them
    // to hide its object. StartUnboxing runs the Display steps itself through DelayAnim1; as
    // operations they can also be called singly, and each then pops in its own element without the
    // reveal's waits.
    r.AddComponent<S>("SellKeepCanvas")
        .Field("nameText", &S::nameText)
        .Required()
        .Field("fakePeopleText", &S::fakePeopleText)
        .Required()
        .Field("sellButton", &S::sellButton)
        .Required()
        .Field("keepButton", &S::keepButton)
        .Required()
        .Field("fakeOwnedButton", &S::fakeOwnedButton)
        .Required()
        .Operation("StartUnboxing", &S::StartUnboxing)
        .Operation("SellItemChoice", &S::SellItemChoice)
        .Operation("KeepItemChoice", &S::KeepItemChoice)
        .Operation("DisplayNameText", &S::DisplayNameText)
        .Operation("DisplayFakePeopleText", &S::DisplayFakePeopleText)
        .Operation("DisplayKeepButton", &S::DisplayKeepButton)
        .Operation("DisplaySellButton", &S::DisplaySellButton)
        .Operation("DisplayFakeOwnedButton", &S::DisplayFakeOwnedButton);
}

}  // namespace game
