// Field and operation names are the C++ member names, so content reads like the code.
#include "game/economy/EconomyTypes.h"

#include <string>
#include <vector>

#include "game/economy/ItemData.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/MoneyParticleManager.h"
#include "game/framework/IntScriptableData.h"

namespace game {

namespace {

// Every popup picks a reaction from one of the two lists: an empty one fails each gate of that
// sign, so it is reported when content loads.
void CheckPopup(const engine::ContentObject& /*object*/, const engine::ContentFields& fields,
                engine::DecodeContext& ctx) {
    for (const char* field : {"positiveReactions", "negativeReactions"}) {
        std::vector<std::string> reactions;
        if (fields.Decode(field, reactions, ctx) && !reactions.empty()) continue;
        engine::DecodeScope scope(ctx, std::string(".") + field, field);
        ctx.Error(std::string(field) + " needs at least one reaction: every popup picks one");
    }
}

void RegisterMoney(engine::TypeRegistry& r) {
    r.AddAsset<ItemData>("ItemData")
        .Base<IntScriptableData>()
        .Property("visualValue", &ItemData::VisualValue, &ItemData::SetVisualValue)
        .Field("onVisualValueChanged", &ItemData::onVisualValueChanged)
        .Operation("SetVisualValue", &ItemData::SetVisualValue);
    r.AddAsset<MoneyData>("MoneyData").Base<ItemData>();
    using M = MoneyManager;
    r.AddComponent<M>("MoneyManager")
        .Field("moneyData", &M::moneyData)
        .Required()
        .Field("onMoneyAdded", &M::onMoneyAdded)
        .Field("onMoneyAddedWithoutBonus", &M::onMoneyAddedWithoutBonus)
        .Field("onMoneySpent", &M::onMoneySpent)
        .Operation("HasMoneyThenSpend", &M::HasMoneyThenSpend);
}

void RegisterPopup(engine::TypeRegistry& r) {
    using P = MoneyParticleManager;
    r.AddComponent<P>("MoneyParticleManager")
        .Field("text", &P::text)
        .Required()
        .Field("positiveColor", &P::positiveColor)
        .Field("negativeColor", &P::negativeColor)
        .Field("animator", &P::animator)
        .Required()
        .Field("positiveReactions", &P::positiveReactions)
        .Field("negativeReactions", &P::negativeReactions)
        .Operation("Popup", &P::Popup)
        .CheckOnObject(&CheckPopup);
}

}  // namespace

void RegisterEconomyTypes(engine::TypeRegistry& registry) {
    RegisterMoney(registry);
    RegisterPopup(registry);
}

}  // namespace game
