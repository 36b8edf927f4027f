/*
 * Drives the price tag's look from two directions: calls that announce a value change, and the
 * stage event it listens to while enabled. OnCreate stores the resting scale, place and underside
 * first, because the punch reset and the height calculation measure against them. Colour, punch
 * and lift each have their own tween handle, so one can be replaced without stopping the others.
 */
#include "game/run/EvolutionUnitTag.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/framework/UnitConversion.h"
#include "game/run/Player.h"

namespace game {

namespace {
constexpr float kColorSeconds = 0.25f;
constexpr float kPunchSeconds = 0.22f;
constexpr engine::Vector3 kPunch{0.8f, 0.8f, 0.8f};
constexpr int kPunchVibrato = 3;
constexpr float kPunchElasticity = 0.4f;
// The stage swap's grow time.
constexpr float kLiftSeconds = 0.5f;
}  // namespace

void EvolutionUnitTag::OnCreate() {
    restScale_ = transform().localScale();
    restPosition_ = transform().localPosition();
    meshRenderer->material().SetColor(BaseColor, neutralColor);
    // Taken before any punch alters the bounds. An origin at y 2.0 with the mesh bottom at 1.7
    // gives 0.3.
    underside_ = transform().position().y - meshRenderer->bounds().min.y;
}

void EvolutionUnitTag::OnEnable() {
    stageListener_.Listen(RunEvents::stageChanged(),
                          [this](const RunEvents::StageChanged& c) { FitAbove(c); });
}

void EvolutionUnitTag::OnDisable() {
    stageListener_.Stop();
}

namespace {

// Raises `top` to the highest point of `t`'s renderer and of those below it that are shown with
// the model: an object switched off inside the model (the ear pair a dog doesn't wear) is left
// out, the model's own switch not.
void RaiseToTop(const engine::Transform& t, float& top) {
    if (const auto* part = t.object().GetComponent<engine::MeshRenderer>())
        top = std::max(top, part->bounds().max.y);
    for (int i = 0; i < t.childCount(); ++i) {
        const engine::Transform& child = t.GetChild(i);
        if (child.object().activeSelf()) RaiseToTop(child, top);
    }
}

}  // namespace

float EvolutionUnitTag::GrownTop(engine::SceneObject& model) {
    engine::Transform& root = model.transform();
    const engine::Vector3 scale = root.localScale();
    // The swap may have the model at any scale, so it is measured at scale one and the saved scale
    // is put back before returning.
    root.SetLocalScale(engine::Vector3::one());
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    float top = kNone;
    RaiseToTop(root, top);
    if (top == kNone) top = root.position().y;
    root.SetLocalScale(scale);
    return top;
}

float EvolutionUnitTag::RestHeightFor(float dogTop) const {
    const engine::Transform* parent = transform().parent();
    const engine::Vector3 rest = parent ? parent->TransformPoint(restPosition_) : restPosition_;
    // With dogTop 2.0, clearance 0.15, underside 0.3 and rest.y 2.2, lift is 0.25 world units; a
    // parent scaled by 2 turns that into 0.125 local units.
    const float lift = dogTop + dogClearance + underside_ - rest.y;
    if (lift <= 0) return restPosition_.y;
    const float parentScale = parent ? parent->lossyScale().y : 1.0f;
    return restPosition_.y + lift / parentScale;
}

void EvolutionUnitTag::FitAbove(const RunEvents::StageChanged& changed) {
    const Player* player = Player::Instance().get();
    if (!player || changed.index < 0 ||
        static_cast<size_t>(changed.index) >= player->objectModelList.size())
        return;
    const engine::Transform* parent = transform().parent();
    // Tops are stored relative to the parent's height, so they still hold when parent and models
    // move up or down together.
    const float base = parent ? parent->position().y : 0.0f;
    // Measured once per level, with the first stage shown, so later swaps only look up.
    if (dogTops_.size() != player->objectModelList.size()) {
        dogTops_.clear();
        for (const engine::Ref<engine::SceneObject>& model : player->objectModelList)
            dogTops_.push_back(GrownTop(*model) - base);
    }
    const float dogTop = base + dogTops_[static_cast<size_t>(changed.index)];
    // Stops the earlier lift so that two tweens never drive the local height at once.
    liftTween_.Kill();
    liftTween_ = engine::Tweens::MoveLocalY(transform(), RestHeightFor(dogTop), kLiftSeconds);
}

void EvolutionUnitTag::PriceChangeAnimation(int change) {
    engine::MeshRenderer& body = *meshRenderer;
    const engine::Color flash = change < 0 ? negativeColor : positiveColor;
    colorTween_.Kill();
    // A punch stopped midway leaves the scale off its rest value, and the next punch would start
    // from there.
    if (punchTween_) {
        punchTween_.Kill();
        transform().SetLocalScale(restScale_);
    }
    colorTween_ = engine::Tweens::Color(body, baseColorId_, flash, kColorSeconds);
    // The punch ends 0.03 s before the flash would, so SetNormalMaterial has to kill the colour
    // tween before starting its own.
    punchTween_ = engine::Tweens::PunchScale(transform(), kPunch, kPunchSeconds, kPunchVibrato,
                                             kPunchElasticity)
                      .OnComplete([this] { SetNormalMaterial(); });
}

void EvolutionUnitTag::SetText() {
    const int value = Player::Instance()->GetplayerEvolutionUnitDataValue();
    priceText->SetText(UnitConversion::ConvertNumber(static_cast<float>(value)) + "$");
}

void EvolutionUnitTag::SetNormalMaterial() {
    colorTween_.Kill();
    colorTween_ = engine::Tweens::Color(*meshRenderer, baseColorId_, neutralColor, kColorSeconds);
}

}  // namespace game
