// Field and operation names are the C++ member names, so content reads like the code.
#include "game/ending/ShelterTypes.h"

#include <string>
#include <vector>

#include "game/ending/ShelterSpawnPoint.h"
#include "game/ending/ShelterSystem.h"
#include "game/ending/SkinArea.h"
#include "game/ending/SkinColorCustomisator.h"
#include "game/ending/SkinColorExplosion.h"
#include "game/ending/SkinDataBank.h"

namespace game {
namespace {

// The filling pairs place i with collectible i and stops at the first one without a place, so
// the shelter needs a place for every collectible of its catalogue (empty and repeated places
// are refused by the field's entry rules).
void CheckShelter(const engine::ContentObject&, const engine::ContentFields& fields,
                  engine::DecodeContext& ctx) {
    std::vector<engine::Ref<ShelterSpawnPoint>> places;  // only counted: checks hold no objects
    fields.Decode("shelterSpawnPointList", places, ctx);
    engine::Ref<SkinDataBank> bank;
    fields.Decode("mysSkinDataBank", bank, ctx);
    if (!bank) return;
    engine::DecodeScope field(ctx, ".shelterSpawnPointList", "shelterSpawnPointList");
    const size_t collectibles = bank->skinDatasList.size();
    if (places.size() < collectibles)
        ctx.Error(std::to_string(places.size()) + " places for the " +
                  std::to_string(collectibles) + " collectibles of '" + bank->name +
                  "'; the filling stops at the first collectible without a place, so give each "
                  "one a place (place i shows skinDatasList[i])");
}

}  // namespace

void RegisterShelterTypes(engine::TypeRegistry& r) {
    using S = ShelterSystem;
    r.AddComponent<S>("ShelterSystem")
        .Field("mysSkinDataBank", &S::mysSkinDataBank)
        .Required()
        .Field("shelterSpawnPointList", &S::shelterSpawnPointList)
        .NoEmptyEntries()
        .DistinctEntries()
        .Field("collectedText", &S::collectedText)
        .CheckOnObject(&CheckShelter);
    using P = ShelterSpawnPoint;
    r.AddComponent<P>("ShelterSpawnPoint")
        .Field("confettiFX", &P::confettiFX)
        .Required()
        .Field("onStartShelfUnlockAnim", &P::onStartShelfUnlockAnim)
        .Field("onSEndShelfUnlockAnim", &P::onSEndShelfUnlockAnim)
        .Operation("AssignSkinData", &P::AssignSkinData);
    using C = SkinColorCustomisator;
    r.AddComponent<C>("SkinColorCustomisator")
        .Field("mcolor", &C::mcolor)
        .Field("visualRenderer", &C::visualRenderer)
        .Required()
        .Field("mySprayfx", &C::mySprayfx)
        .Field("onColorChange", &C::onColorChange);
    r.AddComponent<SkinColorExplosion>("SkinColorExplosion");
    r.AddComponent<SkinArea>("SkinArea");
}

}  // namespace game
