#include "game/presentation/DamageFeedback.h"

#include <charconv>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace game {

void DamageFeedback::OnCreate() {
    if (numberText) numberText->ReserveText(16);
}

void DamageFeedback::Spawn(int value) {
    if (!numberText) throw engine::NullReferenceError("DamageFeedback.numberText is not set");
    if (!canvasGroup) throw engine::NullReferenceError("DamageFeedback.canvasGroup is not set");
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    numberText->AssignText(std::string_view(digits, static_cast<size_t>(end - digits)));

    engine::Transform& t = transform();
    engine::Tweens::Kill(t);
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalScale(engine::Vector3::one());
    engine::Tweens::PunchScale(t, {kPunch, kPunch, kPunch}, kPunchSeconds, 1, 1);
    engine::Tweens::MoveLocalY(t, kRise, kRiseSeconds).SetRelative().SetEase(engine::Ease::OutExpo);

    engine::Tweens::Kill(*canvasGroup);
    canvasGroup->SetAlpha(1);
    engine::Tweens::Fade(*canvasGroup, 0, kFadeSeconds).SetDelay(kFadeDelay);
}

}  // namespace game
