// Field and operation names are the C++ member names, so content reads like the code.
#include "game/ending/EndingSequenceTypes.h"

#include "game/ending/EndingGainManager.h"
#include "game/ending/EndingManager.h"
#include "game/ending/EndingObject.h"
#include "game/ending/MatrixManager.h"

namespace game {

void RegisterEndingSequenceTypes(engine::TypeRegistry& r) {
    r.AddComponent<EndingManager>("EndingManager")
        .Field("onStartEnding", &EndingManager::onStartEnding)
        .Field("distancePastTrackEnd", &EndingManager::distancePastTrackEnd)
        .Operation("EndingTrigger", &EndingManager::EndingTrigger)
        .Operation("PlaceAtTrackEnd", &EndingManager::PlaceAtTrackEnd);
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
        .Operation("SetGain", &G::SetGain)
        .Operation("Pay", &G::Pay);
    r.AddComponent<MatrixManager>("MatrixManager")
        .Field("matrixParticle", &MatrixManager::matrixParticle)
        .Operation("Toggle", &MatrixManager::Toggle);
}

}  // namespace game
