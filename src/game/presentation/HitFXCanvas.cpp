/*
 * Plays a colour flash by tweening the alpha of one canvas group, with a single handle so that a
 * new flash replaces the old.
 */
#include "game/presentation/HitFXCanvas.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/presentation/PlayerSettings.h"

namespace game {

void HitFXCanvas::OnCreate() {
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    if (canvasGroup_) canvasGroup_->SetAlpha(0);
}

void HitFXCanvas::TemporaryHit(engine::Color color, float time) {
    engine::CanvasGroup* group = canvasGroup_.get();
    if (!group || PlayerSettings::reducedMotion()) return;
    engine::Require(blurIMG.get(), "HitFXCanvas.blurIMG").SetColor(color);
    group->SetAlpha(0);
    flash_.Kill();
    // The callback clears the group even when the curve set in content doesn't end at 0.
    flash_ = engine::Tweens::Fade(*group, 1, time).From(0.0f).SetEase(curve).OnComplete([group] {
        group->SetAlpha(0);
    });
}

}  // namespace game
