// A scroll view: its object's RectTransform is the viewport, and `content`, a child rectangle
// larger than it, is moved through its anchored position by dragging. Let go, the content glides
// on and slows down (inertia) and never goes past its ends: the content's edges stay outside the
// viewport's, and a content smaller than the viewport stays at its top (or left) edge. Put a
// RectMask on the viewport to hide the content outside it, and a Graphic (an Image) to take the
// presses that fall between the content's own elements.
//
// The scroll view takes a press over once it travels past the event system's drag threshold, so
// a drag that starts on a button of the list scrolls and doesn't click it (see PointerEvents.h).
// It runs on unscaled time: lists scroll in paused menus too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // The share of its speed a gliding content keeps after one second (0: stops at once).
    float decelerationRate = 0.135f;

    // In the content's parent's units per second.
    [[nodiscard]] Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    [[nodiscard]] bool dragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    // Viewport units per screen pixel (0 while the viewport has no size on screen).
    float UnitsPerPixel() const;
    // Moves the content by `delta` units, then back within its ends; true when it was held.
    bool MoveBy(Vector2 delta);

    Ref<RectTransform> viewport_;  // the object's, found when enabled
    Vector2 velocity_;
    Vector2 movedThisFrame_;  // units dragged since the last update
    bool dragging_ = false;
};

}  // namespace engine
