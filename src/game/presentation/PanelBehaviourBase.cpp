/*
 * Shows and hides a panel's canvas with an optional alpha fade and an optional animator trigger.
 * Open and Close share fade_, so the later call takes over from the alpha the earlier one had
 * reached.
 */
#include "game/presentation/PanelBehaviourBase.h"

#include "engine/tween/TweenShortcuts.h"

namespace game {

void PanelBehaviourBase::OnCreate() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    canvas = GetComponent<engine::Canvas>();
    canvas->SetEnabled(enabledOnCreate);
    if (useAnim) anim->SetEnabled(false);
    if (useFade) canvasGroup->SetAlpha(0);
}

void PanelBehaviourBase::Open() {
    canvas->SetEnabled(true);
    if (useFade) {
        fade_.Kill();
        fade_ = engine::Tweens::Fade(*canvasGroup, 1, fadeSpeed);
    }
    if (useAnim) {
        anim->SetEnabled(true);
        // A reopened panel would otherwise start from whatever state the last close left the
        // animator in.
        anim->Rebind();
        anim->SetTrigger(openTrigger);
    }
}

void PanelBehaviourBase::Close() {
    if (useFade) {
        fade_.Kill();
        // The canvas itself, not the panel, in case the panel goes before its fade ends.
        fade_ = engine::Tweens::Fade(*canvasGroup, 0, fadeSpeed).OnComplete([shown = canvas] {
            shown->SetEnabled(false);
        });
    }
    if (useAnim) anim->SetTrigger(closeTrigger);
}

}  // namespace game
