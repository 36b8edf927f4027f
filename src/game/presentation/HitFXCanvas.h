// HitFXCanvas: the full-screen colour flash played when the player's value changes or a pickup
// is collected. The canvas group on its own object carries the flash: its alpha follows `curve`
// over the flash's time while the image shows the flash's colour.
//
//   HitFXCanvas::Instance().TemporaryHit(color, 0.4f);
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/framework/Singleton.h"

namespace game {

class HitFXCanvas : public Singleton<HitFXCanvas> {
public:
    // The group alpha over normalised time: a curve that rises and falls back gives a flash.
    engine::AnimationCurve curve{{{0, 0}, {0.15f, 1}, {1, 0}}};
    // The full-screen image that takes the flash colour.
    engine::Ref<engine::Image> blurIMG;

    // Finds the canvas group on this object and sets it clear.
    void OnCreate() override;

    // One flash of `color` lasting `time` seconds (scaled time). A flash still running is cut
    // and this one starts from alpha 0; the cut flash's end doesn't clear the new one. A canvas
    // with no group on its object (the bare one Instance makes when the scene has none) shows
    // nothing; one with a group but no blurIMG throws NullReferenceError. With the player's
    // reduced motion on there is no flash (a running one plays out).
    void TemporaryHit(engine::Color color, float time);

    [[nodiscard]] engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }

private:
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::TweenHandle flash_;
};

}  // namespace game
