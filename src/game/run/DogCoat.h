// DogCoat: one dog body shared by every dog model, coloured and shaped by a few fields, so a
// stage or a collectible names its coat instead of repainting each part.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class DogCoat : public engine::Component {
public:
    // The coat; every part of coatParts wears it.
    engine::Ref<engine::MaterialAsset> coat;
    // The ears and the muzzle; either left empty wears the coat.
    engine::Ref<engine::MaterialAsset> ears;
    engine::Ref<engine::MaterialAsset> muzzle;
    // Patches (a saddle, an eye patch); left empty, the patch parts are hidden.
    engine::Ref<engine::MaterialAsset> patch;
    // Which of the two ear pairs shows.
    bool floppyEars = false;

    std::vector<engine::Ref<engine::MeshRenderer>> coatParts;
    std::vector<engine::Ref<engine::MeshRenderer>> earParts;
    std::vector<engine::Ref<engine::MeshRenderer>> muzzleParts;
    std::vector<engine::Ref<engine::MeshRenderer>> patchParts;
    engine::Ref<engine::SceneObject> pointyEarPair;
    engine::Ref<engine::SceneObject> floppyEarPair;

    // Puts the materials on the parts and shows one ear pair. A part list naming a missing
    // renderer, or a missing ear pair, throws NullReferenceError. Running it again changes
    // nothing, so a copy of a dressed model dresses the same.
    void Apply();

    void OnCreate() override { Apply(); }
};

}  // namespace game
