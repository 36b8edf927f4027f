#include "game/presentation/UI_MoveTween.h"

#include "engine/tween/TweenShortcuts.h"

namespace game {

void UI_MoveTween::OnEnable() {
    if (!target) target = GetComponent<engine::RectTransform>();
    engine::RectTransform& rect = *target;
    rect.SetAnchoredPosition(pointA_offset);
    engine::Tween& move = engine::Tweens::AnchorPos(rect, pointB_offset, duration)
                              .From(pointA_offset)
                              .SetEase(easeType)
                              .SetSpeedBased(speedBased)
                              .SetDelay(delay);
    // Restart rather than loops: the pause comes before every move, not only the first.
    if (isLooped) move.OnComplete([self = &move] { self->Restart(); });
    tween_ = move;
}

void UI_MoveTween::OnDisable() {
    tween_.Kill();
}

}  // namespace game
