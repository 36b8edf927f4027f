/*
 * Drives a life bar through tweens on its fills, colour, background and group alpha. SetLife
 * restarts these animations and compares the new life with _lastCurrentLife to size a damage
 * number, so Init should set that baseline before the first change. Show and Hide share the
 * group's fade, and the end of a hide sends the numbers back to the pool they were spawned from.
 */
#include "game/presentation/LifeFeedbackController.h"

#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/DamageFeedback.h"

namespace game {

namespace {

// The right edge of a fill, at `speed` anchor units per second, after `delay` seconds.
void MoveRightEdge(engine::RectTransform& rect, float to, float speed, float delay) {
    // Ends an earlier move of this edge first, so that two tweens never write the same anchor.
    engine::Tweens::Kill(rect);
    // With SetSpeedBased the last argument is a rate instead of a duration: from 1 to 0.5 at 5
    // units per second takes 0.1 s.
    engine::Tweens::To<float>(
        rect, [&rect] { return rect.anchorMax().x; }, [&rect](float x) { rect.SetAnchorMaxX(x); },
        to, speed)
        .SetSpeedBased()
        .SetDelay(delay);
}

}  // namespace

void LifeFeedbackController::OnCreate() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (lifeText) lifeText->ReserveText(16);
}

// Two things can be missing: the asset reference, which Require checks, and the pool inside the
// asset, for which Pool() throws.
engine::ObjectPool& LifeFeedbackController::DamagePool() const {
    return engine::Require(damageFeedbackPoolRef.get(),
                           "LifeFeedbackController.damageFeedbackPoolRef")
        .Pool();
}

engine::Transform& LifeFeedbackController::DamagePoint() const {
    return engine::Require(damageFeedbackPoint.get(), "LifeFeedbackController.damageFeedbackPoint")
        .transform();
}

void LifeFeedbackController::WriteLife(int currentLife) {
    engine::Require(lifeText.get(), "LifeFeedbackController.lifeText").AssignNumber(currentLife);
}

// Init(100) and then SetLife(0.8, 80) pops a 20. Without Init the baseline is still 0, and 80
// would count as a gain.
void LifeFeedbackController::Init(int currentLife) {
    _lastCurrentLife = currentLife;
    WriteLife(currentLife);
}

void LifeFeedbackController::SetLife(float percentage, int currentLife) {
    MoveRightEdge(engine::Require(fillImageRect.get(), "LifeFeedbackController.fillImageRect"),
                  percentage, decrementSpeed, 0);

    engine::Image& fill = engine::Require(fillImage.get(), "LifeFeedbackController.fillImage");
    // The colour tween of an earlier change has to go before the blink colour is set, or it would
    // go on writing over it.
    engine::Tweens::Kill(fill);
    fill.SetColor(blinkColor);
    engine::Tweens::Color(fill, lifeBarColor, blinkDuration);

    MoveRightEdge(
        engine::Require(delayedFillImageRect.get(), "LifeFeedbackController.delayedFillImageRect"),
        percentage, decrementSpeed, delayedFillDelay);

    WriteLife(currentLife);

    engine::Transform& bg =
        engine::Require(barBG.get(), "LifeFeedbackController.barBG").transform();
    engine::Tweens::Kill(bg);
    // Killing a punch midway leaves its scale behind, so the new one starts again from 1.
    bg.SetLocalScale(engine::Vector3::one());
    engine::Tweens::PunchScale(bg, {kPunch, kPunch, kPunch}, kPunchSeconds, 1, 1);

    // Only a loss pops a number: from 100 to 70 it reads 30, while a gain or an equal life pops
    // none.
    if (currentLife < _lastCurrentLife) {
        // A pool at its capacity has said so, and shows none.
        DamageFeedback::SpawnFrom(DamagePool(), DamagePoint(), _lastCurrentLife - currentLife);
    }
    // Stored last, because the comparison above needs the previous life.
    _lastCurrentLife = currentLife;
}

void LifeFeedbackController::Show() {
    engine::CanvasGroup& group =
        engine::Require(canvasGroup.get(), "LifeFeedbackController.canvasGroup");
    // This also drops a Hide that is still waiting out its delay, so a bar shown again does not
    // fade away later.
    engine::Tweens::Kill(group);
    engine::Tweens::Fade(group, 1, kFadeSeconds);
}

void LifeFeedbackController::Hide(float delay) {
    engine::CanvasGroup& group =
        engine::Require(canvasGroup.get(), "LifeFeedbackController.canvasGroup");
    engine::Tweens::Kill(group);
    // The group may live on another object and outlast this bar: the fade's end checks it is
    // still here.
    engine::Tweens::Fade(group, 0, kFadeSeconds)
        .SetDelay(delay)
        .OnComplete([self = engine::Ref<LifeFeedbackController>(this)] {
            if (self) self->DeSpawnDamageFB();
        });
}

void LifeFeedbackController::DeSpawnDamageFB() {
    engine::ObjectPool& pool = DamagePool();
    engine::Transform& point = DamagePoint();
    // Despawned numbers stay under the point, so the walk by index holds.
    for (int i = 0; i < point.childCount(); ++i) {
        engine::SceneObject& child = point.GetChild(i).object();
        // Children of the point that the pool does not own are left where they are.
        if (pool.Owns(child)) pool.Despawn(child);
    }
}

}  // namespace game
