// PanelBehaviourBase: the usual panel, a canvas that opens and closes with a fade of its canvas
// group, a trigger of an animator, or both. The canvas and the group sit on the panel's own
// object.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/PanelBehaviour.h"

namespace game {

class PanelBehaviourBase : public PanelBehaviour {
public:
    bool useAnim = false;
    bool useFade = false;
    // Seconds each fade lasts, in scaled time (a duration, whatever the name says).
    float fadeSpeed = 0.2f;
    engine::Ref<engine::Animator> anim;
    std::string openTrigger = "Open";
    std::string closeTrigger = "Close";
    // Whether the canvas is shown from the start; with useFade it shows at alpha 0 until Open.
    bool enabledOnCreate = false;

    // Found on the panel's own object at creation.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Shows the canvas, fades the group in (useFade) and plays openTrigger from the animator's
    // default state (useAnim). A fade still running is replaced, so a close that began earlier
    // no longer hides the canvas when it ends.
    void Open() override;
    // Fades the group out and hides the canvas at the end of the fade (useFade), and sets
    // closeTrigger (useAnim); with only useAnim the canvas stays shown. With neither, nothing.
    void Close() override;

    // Throws NullReferenceError when the object has no Canvas, or no CanvasGroup with useFade,
    // or `anim` is empty with useAnim.
    void OnCreate() override;

private:
    engine::TweenHandle fade_;
};

}  // namespace game
