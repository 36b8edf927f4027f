// Field and operation names are the C++ member names, so content reads like the code.
#include "game/ending/ShelterTypes.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "game/ending/ShelterSpawnPoint.h"
#include "game/ending/ShelterSystem.h"
#include "game/ending/SkinArea.h"
#include "game/ending/SkinColorCustomisator.h"
#include "game/ending/SkinColorExplosion.h"
#include "game/ending/SkinDataBank.h"

namespace game {
namespace {

// An entry of shelterSpawnPointList as content writes it: while content is only checked, a
// reference to a place carries no object, so only null tells an empty entry apart.
struct PlaceEntry {
    bool empty = true;
};

}  // namespace
}  // namespace game

template <>
struct engine::Codec<game::PlaceEntry> {
    static void Decode(const Json& v, game::PlaceEntry& out, DecodeContext& ctx) {
        if (std::optional<ContentRef> r = ctx.Resolve(v)) out.empty = r->isNull();
    }
};

namespace game {
namespace {

// The filling pairs place i with collectible i and stops at the first one without a place, so
// the shelter needs a place for every collectible of its catalogue, and no empty one.
void CheckShelter(const engine::ContentObject&, const engine::ContentFields& fields,
                  engine::DecodeContext& ctx) {
    std::vector<PlaceEntry> places;
    fields.Decode("shelterSpawnPointList", places, ctx);
    engine::Ref<SkinDataBank> bank;
    fields.Decode("mysSkinDataBank", bank, ctx);
    engine::DecodeScope field(ctx, ".shelterSpawnPointList", "shelterSpawnPointList");
    for (size_t i = 0; i < places.size(); ++i) {
        if (!places[i].empty) continue;
        engine::DecodeScope entry(ctx, engine::codec::IndexLabel(i), std::to_string(i));
        ctx.Error("the place is empty; name a ShelterSpawnPoint or leave the entry out");
    }
    if (!bank) return;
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
