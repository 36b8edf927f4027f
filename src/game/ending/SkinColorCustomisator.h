// SkinColorCustomisator: a colour zone on the track. It shows its colour from its creation (the
// visual's second material, its sprays) and, when the player runs into it, pulses the phone,
// plays the scene's colour burst in that colour and runs onColorChange.
#pragma once

#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace game {

class SkinColorCustomisator : public engine::Component {
public:
    engine::Color mcolor = engine::Color::white();
    // Its second material (index 1) takes the colour.
    engine::Ref<engine::MeshRenderer> visualRenderer;
    // Tinted with the colour and played at creation.
    std::vector<engine::Ref<engine::ParticleEffect>> mySprayfx;
    engine::ActionList<> onColorChange;

    // Throws NullReferenceError without visualRenderer or for an empty spray, and
    // ArgumentOutOfRangeError when the renderer has a single material.
    void OnCreate() override;
    // Only contacts with the "Player" tag count.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
