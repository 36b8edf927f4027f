#include "game/run/EvolutionUnitTag.h"

#include <algorithm>
#include <string>
#include <vector>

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
    underside_ = transform().position().y - meshRenderer->bounds().min.y;
}

void EvolutionUnitTag::OnEnable() {
    stageListener_.Listen(RunEvents::stageChanged(),
                          [this](const RunEvents::StageChanged& c) { FitAbove(c); });
}

void EvolutionUnitTag::OnDisable() {
    stageListener_.Stop();
}

float EvolutionUnitTag::GrownTop(engine::SceneObject& model) {
    engine::Transform& root = model.transform();
    const engine::Vector3 scale = root.localScale();
    root.SetLocalScale(engine::Vector3::one());
    float top = root.position().y;
    bool any = false;
    for (const engine::MeshRenderer* part : model.GetComponentsInChildren<engine::MeshRenderer>()) {
        const float y = part->bounds().max.y;
        top = any ? std::max(top, y) : y;
        any = true;
    }
    root.SetLocalScale(scale);
    return top;
}

float EvolutionUnitTag::RestHeightFor(float dogTop) const {
    const engine::Transform* parent = transform().parent();
    const engine::Vector3 rest = parent ? parent->TransformPoint(restPosition_) : restPosition_;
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
    engine::SceneObject& model = *player->objectModelList[static_cast<size_t>(changed.index)];
    liftTween_.Kill();
    liftTween_ =
        engine::Tweens::MoveLocalY(transform(), RestHeightFor(GrownTop(model)), kLiftSeconds);
}

void EvolutionUnitTag::PriceChangeAnimation(int change) {
    engine::MeshRenderer& body = *meshRenderer;
    const engine::Color flash = change < 0 ? negativeColor : positiveColor;
    colorTween_.Kill();
    if (punchTween_) {
        punchTween_.Kill();
        transform().SetLocalScale(restScale_);
    }
    colorTween_ = engine::Tweens::Color(body, baseColorId_, flash, kColorSeconds);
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
