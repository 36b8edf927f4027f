/*
 * Replays a pooled number's whole show from a known state: the text is written, then position,
 * scale and alpha are reset, and separate tweens on the transform and the canvas group run side by
 * side. SpawnFrom takes an object from the pool and leaves the rest to Spawn.
 */
#include "game/presentation/DamageFeedback.h"

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace game {

void DamageFeedback::OnCreate() {
    if (numberText) numberText->ReserveText(16);
}

void DamageFeedback::Spawn(int value) {
    engine::TextLabel& text = engine::Require(numberText.get(), "DamageFeedback.numberText");
    engine::CanvasGroup& group = engine::Require(canvasGroup.get(), "DamageFeedback.canvasGroup");
    text.AssignNumber(value);

    engine::Transform& t = transform();
    // A reused number may still carry tweens from its last showing, and the rise is relative to
    // where it starts, so the kill and both resets come before the new tweens.
    engine::Tweens::Kill(t);
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalScale(engine::Vector3::one());
    engine::Tweens::PunchScale(t, {kPunch, kPunch, kPunch}, kPunchSeconds, 1, 1);
    engine::Tweens::MoveLocalY(t, kRise, kRiseSeconds).SetRelative().SetEase(engine::Ease::OutExpo);

    engine::Tweens::Kill(group);
    group.SetAlpha(1);
    // The fade runs from 0.5 to 0.8 seconds, so it ends together with the rise.
    engine::Tweens::Fade(group, 0, kFadeSeconds).SetDelay(kFadeDelay);
}

DamageFeedback* DamageFeedback::SpawnFrom(engine::ObjectPool& pool, engine::Transform& point,
                                          int value) {
    engine::SceneObject* number = pool.Spawn(&point, point.position(), point.rotation());
    if (!number) return nullptr;
    auto* feedback = number->GetComponent<DamageFeedback>();
    if (!feedback)
        throw engine::NullReferenceError("the damage number '" + number->name +
                                         "' has no DamageFeedback");
    feedback->Spawn(value);
    return feedback;
}

}  // namespace game
