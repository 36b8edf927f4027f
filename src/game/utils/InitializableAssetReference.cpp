/*
 * Runs Init on the listed assets during play, and puts them to the same interface test while
 * content loads, with one message for both.
 */
#include "game/utils/InitializableAssetReference.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {
std::string NotInitializable(const engine::Asset& asset) {
    return "Scriptable object " + asset.name + " does not implement interface IInitializable";
}
}  // namespace

void InitializableAssetReference::Init() {
    // By index: an Init may reach back here through scene wiring.
    for (size_t i = 0; i < references.size(); ++i) {
        engine::Asset* asset = references[i].get();
        if (!asset) continue;
        // The cast goes sideways from the asset base to the interface, and gives null when the
        // asset's concrete type lacks it.
        if (auto* initializable = dynamic_cast<IInitializable*>(asset))
            initializable->Init();
        else
            engine::Log::Error(NotInitializable(*asset));
    }
}

void InitializableAssetReference::CheckReferences(const engine::ContentObject&,
                                                  const engine::ContentFields& fields,
                                                  engine::DecodeContext& ctx) {
    std::vector<engine::Ref<engine::Asset>> listed;
    if (!fields.Decode("references", listed, ctx)) return;
    for (size_t i = 0; i < listed.size(); ++i) {
        const engine::Asset* asset = listed[i].get();
        // Empty entries pass, as Init skips them too.
        if (!asset || dynamic_cast<const IInitializable*>(asset)) continue;
        // The scopes nest the field, then the entry's index, around the error, so both must be
        // alive when it is raised.
        engine::DecodeScope field(ctx, ".references", "references");
        engine::DecodeScope entry(ctx, engine::codec::IndexLabel(i), std::to_string(i));
        ctx.Error(NotInitializable(*asset));
    }
}

}  // namespace game
