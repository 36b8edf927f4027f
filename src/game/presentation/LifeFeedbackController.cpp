#include "game/presentation/LifeFeedbackController.h"

#include <charconv>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/core/ObjectPool.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/DamageFeedback.h"

namespace game {

namespace {

template <class T>
T& Need(const engine::Ref<T>& ref, const char* field) {
    if (!ref)
        throw engine::NullReferenceError(std::string("LifeFeedbackController.") + field +
                                         " is not set");
    return *ref;
}

// The right edge of a fill, at `speed` anchor units per second, after `delay` seconds.
void MoveRightEdge(engine::RectTransform& rect, float to, float speed, float delay) {
    engine::Tweens::Kill(rect);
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

void LifeFeedbackController::WriteLife(int currentLife) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, currentLife).ptr;
    Need(lifeText, "lifeText")
        .AssignText(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void LifeFeedbackController::Init(int currentLife) {
    _lastCurrentLife = currentLife;
    WriteLife(currentLife);
}

void LifeFeedbackController::SetLife(float percentage, int currentLife) {
    MoveRightEdge(Need(fillImageRect, "fillImageRect"), percentage, decrementSpeed, 0);

    engine::Image& fill = Need(fillImage, "fillImage");
    engine::Tweens::Kill(fill);
    fill.SetColor(blinkColor);
    engine::Tweens::Color(fill, lifeBarColor, blinkDuration);

    MoveRightEdge(Need(delayedFillImageRect, "delayedFillImageRect"), percentage, decrementSpeed,
                  delayedFillDelay);

    WriteLife(currentLife);

    engine::Transform& bg = Need(barBG, "barBG").transform();
    engine::Tweens::Kill(bg);
    bg.SetLocalScale(engine::Vector3::one());
    engine::Tweens::PunchScale(bg, {kPunch, kPunch, kPunch}, kPunchSeconds, 1, 1);

    if (currentLife < _lastCurrentLife) {
        ObjectPoolRef& poolRef = Need(damageFeedbackPoolRef, "damageFeedbackPoolRef");
        if (!poolRef.objectPool)
            throw engine::NullReferenceError("ObjectPoolRef '" + poolRef.name +
                                             "' has no pool: put an ObjectPoolRefSetter on it");
        engine::Transform& point = Need(damageFeedbackPoint, "damageFeedbackPoint").transform();
        engine::SceneObject* number =
            poolRef.objectPool->Spawn(&point, point.position(), point.rotation());
        // A pool at its capacity has said so, and shows none.
        if (number) {
            auto* feedback = number->GetComponent<DamageFeedback>();
            if (!feedback)
                throw engine::NullReferenceError("the damage number '" + number->name +
                                                 "' has no DamageFeedback");
            feedback->Spawn(_lastCurrentLife - currentLife);
        }
    }
    _lastCurrentLife = currentLife;
}

void LifeFeedbackController::Show() {
    engine::CanvasGroup& group = Need(canvasGroup, "canvasGroup");
    engine::Tweens::Kill(group);
    engine::Tweens::Fade(group, 1, kFadeSeconds);
}

void LifeFeedbackController::Hide(float delay) {
    engine::CanvasGroup& group = Need(canvasGroup, "canvasGroup");
    engine::Tweens::Kill(group);
    engine::Tweens::Fade(group, 0, kFadeSeconds).SetDelay(delay).OnComplete([this] {
        DeSpawnDamageFB();
    });
}

void LifeFeedbackController::DeSpawnDamageFB() {
    ObjectPoolRef& poolRef = Need(damageFeedbackPoolRef, "damageFeedbackPoolRef");
    if (!poolRef.objectPool)
        throw engine::NullReferenceError("ObjectPoolRef '" + poolRef.name + "' has no pool");
    engine::Transform& point = Need(damageFeedbackPoint, "damageFeedbackPoint").transform();
    // Despawned numbers stay under the point, so the walk by index holds.
    for (int i = 0; i < point.childCount(); ++i) {
        engine::SceneObject& child = point.GetChild(i).object();
        if (poolRef.objectPool->Owns(child)) poolRef.objectPool->Despawn(child);
    }
}

}  // namespace game
