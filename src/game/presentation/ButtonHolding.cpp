#include "game/presentation/ButtonHolding.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/PresentationEvents.h"

namespace game {

void ButtonHolding::OnCreate() {
    image = GetComponent<engine::Image>();
    target =
        overrideAnimTarget && animTarget ? animTarget : engine::Ref<engine::SceneObject>(object());
    initialScale = target->transform().localScale();
}

void ButtonHolding::OnEnable() {
    StartPulse();
}

void ButtonHolding::OnDisable() {
    tween_.Kill();
    // The target may be gone already when the scene is torn down.
    if (data && target) target->transform().SetLocalScale(initialScale);
    alreadyDown = false;
    StopDragWatch();
    EndBlock();
}

void ButtonHolding::OnPointerDown(const engine::PointerEventData&) {
    onDownEvent.Invoke();
    if (onScrollRect) {
        image->SetRaycastTarget(true);
        const engine::Vector3 p = engine::Input::mousePosition();
        startTouchPos = {p.x, p.y};
        StopDragWatch();
        dragWatch_ = StartRoutine(WatchDrag());
    }
    if (alreadyDown) return;
    if (Animates()) {
        const ButtonAnimations& d = *data;
        const engine::Vector3 pressed = d.scaleWay == ScaleWay::Increase
                                            ? initialScale * d.animStrength
                                            : initialScale / d.animStrength;
        tween_.Kill();
        tween_ = engine::Tweens::Scale(target->transform(), pressed, d.downAnimDuration)
                     .SetEase(d.downEaseType);
    }
    alreadyDown = true;
}

void ButtonHolding::OnPointerUp(const engine::PointerEventData&) {
    if (alreadyDown) Release(true);
}

void ButtonHolding::OnPointerExit(const engine::PointerEventData&) {
    if (alreadyDown) Release(false);
    ApplyPendingBlock();
}

void ButtonHolding::OnPointerClick(const engine::PointerEventData&) {
    ApplyPendingBlock();
    // Announced first: the wired click may load another scene.
    PresentationEvents::buttonPressed().Invoke();
    onClickEvent.Invoke();
}

void ButtonHolding::Release(bool clickMayFollow) {
    StopDragWatch();
    onUpEvent.Invoke();
    if (blockRaycastingAfterClick) StartBlock(clickMayFollow);
    if (Animates()) {
        tween_.Kill();
        tween_ = engine::Tweens::Scale(target->transform(), initialScale, data->upAnimDuration)
                     .SetEase(data->upEaseType)
                     .OnComplete([this] { StartPulse(); });
    }
    alreadyDown = false;
}

void ButtonHolding::StartPulse() {
    if (!data || !data->loopAnim) return;
    const ButtonAnimations& d = *data;
    tween_.Kill();
    engine::Tween& pulse =
        engine::Tweens::Scale(target->transform(), initialScale * d.animStrength, d.duration)
            .From(initialScale / d.animStrength)
            .SetEase(d.loopCurve)
            .SetDelay(d.interval);
    // Restart rather than loops: the pause comes before every pulse, not only the first.
    pulse.OnComplete([self = &pulse] { self->Restart(); });
    tween_ = pulse;
}

void ButtonHolding::StopDragWatch() {
    if (!dragWatch_) return;
    StopRoutine(dragWatch_);
    dragWatch_ = {};
}

engine::Routine ButtonHolding::WatchDrag() {
    for (;;) {
        const engine::Vector3 p = engine::Input::mousePosition();
        if (engine::Vector2::Distance({p.x, p.y}, startTouchPos) > kDragHandOver) {
            dragWatch_ = {};
            image->SetRaycastTarget(false);
            Release(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void ButtonHolding::StartBlock(bool clickMayFollow) {
    EndBlock();
    blocking_ = true;
    // The event system looks under the pointer again for the click after the release; an image
    // already ignoring hits would lose the very click it guards, so it waits for that click.
    blockPending_ = clickMayFollow;
    if (!clickMayFollow) image->SetRaycastTarget(false);
    block_ = StartRoutine(Block());
}

void ButtonHolding::ApplyPendingBlock() {
    if (!blockPending_) return;
    blockPending_ = false;
    image->SetRaycastTarget(false);
}

engine::Routine ButtonHolding::Block() {
    const float start = engine::Time::time();
    // A mouse released with no click (the press became a drag) gets no exit either.
    co_await engine::NextFrame();
    ApplyPendingBlock();
    co_await engine::WaitSeconds(blockingDelay - (engine::Time::time() - start));
    block_ = {};
    blocking_ = false;
    image->SetRaycastTarget(true);
}

void ButtonHolding::EndBlock() {
    if (!blocking_) return;
    StopRoutine(block_);
    block_ = {};
    blocking_ = false;
    blockPending_ = false;
    if (engine::Image* i = image.get()) i->SetRaycastTarget(true);
}

}  // namespace game
