// InitializableAssetReference: initialises a list of data assets (the data-asset singletons, for
// one) when a scene event calls Init. Content that lists an asset which can't be initialised is
// reported when it loads.
#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/IInitializable.h"

namespace game {

class InitializableAssetReference : public engine::Component, public IInitializable {
public:
    std::vector<engine::Ref<engine::Asset>> references;

    // Calls Init on each entry in order, skipping empty ones; an entry that isn't initialisable
    // is logged as an error and passed over.
    void Init() override;

    // The load-time check of `references` (TypeBuilder::CheckOnObject).
    static void CheckReferences(const engine::ContentObject& object,
                                const engine::ContentFields& fields, engine::DecodeContext& ctx);
};

}  // namespace game
