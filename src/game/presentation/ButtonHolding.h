// ButtonHolding: press feedback for a UI element with an Image. While idle it pulses; a press
// grows or shrinks it, a release (or the pointer leaving it) brings it back; each raises its
// designer-wired event. In a scroll view it hands a drag over to the list, and it can refuse
// presses for a while after each release, against double taps.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "game/presentation/ButtonAnimations.h"

namespace game {

class ButtonHolding : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerClickHandler {
public:
    // Without it the button only raises its events.
    engine::Ref<ButtonAnimations> data;
    engine::ActionList<> onDownEvent;
    engine::ActionList<> onUpEvent;
    engine::ActionList<> onClickEvent;
    // Animate animTarget's transform instead of the button's own (when set).
    bool overrideAnimTarget = false;
    engine::Ref<engine::SceneObject> animTarget;
    // In a scroll view: a press that travels more than kDragHandOver pixels is let go and the
    // image stops taking hits, so the list has the finger.
    bool onScrollRect = false;
    // After each release the image ignores hits for blockingDelay seconds of scaled time.
    bool blockRaycastingAfterClick = false;
    float blockingDelay = 1;

    // Taken at creation.
    engine::Ref<engine::Image> image;
    // The object whose transform is animated: animTarget, or the button's own.
    engine::Ref<engine::SceneObject> target;
    engine::Vector3 initialScale = engine::Vector3::one();
    bool alreadyDown = false;
    // Where the last press began, in screen pixels.
    engine::Vector2 startTouchPos;

    static constexpr float kDragHandOver = 50;

    // Press: onDownEvent; in a scroll view the image takes hits again and the drag watch
    // starts; then, unless already down, the press tween.
    void OnPointerDown(const engine::PointerEventData& e) override;
    // Release, when down.
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    // onClickEvent, pressed or not.
    void OnPointerClick(const engine::PointerEventData& e) override;

    void OnCreate() override;
    // Starts the idle pulse.
    void OnEnable() override;
    // Back to the initial scale at once, not down, no event; the drag watch and a block end
    // (the image takes hits again).
    void OnDisable() override;

private:
    // onUpEvent, the block, the release tween (then the pulse again); no longer down. Ends the
    // drag watch, so one press is released once. `clickMayFollow`: released by the pointer
    // going up over the button, so the event system may click it next.
    void Release(bool clickMayFollow);
    void StartPulse();
    void StopDragWatch();
    bool Animates() const { return data && data->inputAnim; }
    engine::Routine WatchDrag();
    void StartBlock(bool clickMayFollow);
    void ApplyPendingBlock();
    engine::Routine Block();
    void EndBlock();

    engine::TweenHandle tween_;
    engine::RoutineHandle dragWatch_;
    engine::RoutineHandle block_;
    bool blocking_ = false;
    bool blockPending_ = false;  // the image still takes hits, until the release's click
};

}  // namespace game
