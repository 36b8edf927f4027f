/*
 * Picks one material per group of parts, with the coat standing in for missing ears and muzzle,
 * then sets renderers and active states straight from the fields.
 */
#include "game/run/DogCoat.h"

namespace game {

namespace {

void Dress(const std::vector<engine::Ref<engine::MeshRenderer>>& parts,
           engine::MaterialAsset* material) {
    for (const engine::Ref<engine::MeshRenderer>& part : parts) part->SetSharedMaterial(material);
}

}  // namespace

void DogCoat::Apply() {
    engine::MaterialAsset* coatMaterial = coat.get();
    engine::MaterialAsset* earMaterial = ears ? ears.get() : coatMaterial;
    engine::MaterialAsset* muzzleMaterial = muzzle ? muzzle.get() : coatMaterial;
    // Nothing named keeps what the template's parts wear.
    if (coatMaterial) Dress(coatParts, coatMaterial);
    // Null only when both ears and coat are empty; ears named without a coat are still repainted.
    if (earMaterial) Dress(earParts, earMaterial);
    if (muzzleMaterial) Dress(muzzleParts, muzzleMaterial);
    for (const engine::Ref<engine::MeshRenderer>& part : patchParts) {
        if (patch) part->SetSharedMaterial(patch.get());
        // Set both ways, so patches hidden by an earlier run come back once a patch is named.
        part->object().SetActive(static_cast<bool>(patch));
    }
    pointyEarPair->SetActive(!floppyEars);
    floppyEarPair->SetActive(floppyEars);
}

}  // namespace game
