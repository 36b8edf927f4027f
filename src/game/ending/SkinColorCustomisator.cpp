/*
 * Paints the zone with mcolor at creation and, on contact with the player, hands that same colour
 * to the scene-wide SkinColorExplosion.
 */
#include "game/ending/SkinColorCustomisator.h"

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "game/ending/SkinColorExplosion.h"
#include "game/run/Player.h"

namespace game {

void SkinColorCustomisator::OnCreate() {
    std::vector<engine::Material>& materials = visualRenderer->materials();
    // Checked first because index 1 is used below; with one material it would lie past the end of
    // the vector.
    if (materials.size() < 2)
        throw engine::ArgumentOutOfRangeError(
            "SkinColorCustomisator '" + object().name + "': visualRenderer has " +
            std::to_string(materials.size()) +
            " material; the colour goes on the second one (sharedMaterials[1])");
    materials[1].SetColor(engine::Material::BaseColor, mcolor);
    for (const engine::Ref<engine::ParticleEffect>& spray : mySprayfx) {
        spray->startColor = mcolor;
        spray->Play();
    }
}

void SkinColorCustomisator::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag(kPlayerTag)) return;
    engine::Haptics::Medium();
    // Toggle throws when the burst object has no effect, and onColorChange is then not run.
    SkinColorExplosion::Instance().Toggle(mcolor);
    onColorChange.Invoke();
}

}  // namespace game
