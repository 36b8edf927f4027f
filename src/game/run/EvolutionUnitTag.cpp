#include "game/run/EvolutionUnitTag.h"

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
}  // namespace

void EvolutionUnitTag::OnCreate() {
    restScale_ = transform().localScale();
    meshRenderer->material().SetColor(BaseColor, neutralColor);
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
