// EvolutionUnitTag: the price tag above the character. It shows the player's value with "$" and,
// on every change, flashes green or red while its scale gets a punch, then fades back to its
// resting colour. It keeps above the carried dog: a stage too tall for its authored place lifts
// it while the dog grows.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/Singleton.h"
#include "game/run/RunEvents.h"

namespace game {

class EvolutionUnitTag : public Singleton<EvolutionUnitTag> {
public:
    // The material colour property the flash animates.
    static constexpr std::string_view BaseColor = engine::Material::BaseColor;

    engine::Color neutralColor = engine::Color::white();
    engine::Color positiveColor = engine::Color::green();
    engine::Color negativeColor = engine::Color::red();
    engine::Ref<engine::TextLabel> priceText;
    // The tag body; its first material's BaseColor is what flashes.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // The gap kept between the tag's underside and the top of the shown dog (world units).
    float dogClearance = 0.15f;

    // Tweens the colour to negativeColor (change < 0) or positiveColor (0 counts as a rise)
    // over 0.25 s and, at the same time, punches the scale by 0.8 over 0.22 s (vibrato 3,
    // elasticity 0.4); when the punch ends, SetNormalMaterial. A change arriving while the
    // previous animation runs takes over from it: the old punch stops with the tag back at its
    // resting scale, so punches never stack into a lasting size change.
    void PriceChangeAnimation(int change);
    // priceText = compact(value) + "$", the value read from the player. For designer wiring
    // to the value's change event.
    void SetText();
    // Tweens the colour back to neutralColor over 0.25 s.
    void SetNormalMaterial();

    // The local height the tag rests at above a dog whose top is at world height `dogTop`: the
    // authored one, or higher, so that the underside keeps dogClearance above the dog.
    [[nodiscard]] float RestHeightFor(float dogTop) const;
    // The world height of the top of a stage model as it stands once grown to its full size
    // (the swap may have it at any scale now), counting the parts switched on inside it, active
    // or not itself; the model's own height without a renderer.
    [[nodiscard]] static float GrownTop(engine::SceneObject& model);

    // Sets the colour to neutralColor at once and remembers the resting scale and place.
    void OnCreate() override;
    // Follows the player's stage changes: the tag moves to RestHeightFor the new dog over the
    // swap's 0.5 s. The stages are measured at the first change of a level (the level's set-up),
    // so a swap during the run allocates nothing.
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitAbove(const RunEvents::StageChanged& changed);

    engine::Vector3 restScale_ = engine::Vector3::one();
    engine::Vector3 restPosition_;
    // From the tag's origin down to its underside, in world units, at rest.
    float underside_ = 0;
    // Each stage model's GrownTop above the tag's parent, in stage order.
    std::vector<float> dogTops_;
    engine::Material::PropertyId baseColorId_ = engine::Material::PropertyToId(BaseColor);
    engine::TweenHandle colorTween_;
    engine::TweenHandle punchTween_;
    engine::TweenHandle liftTween_;
    engine::Listening<const RunEvents::StageChanged&> stageListener_;
};

}  // namespace game
