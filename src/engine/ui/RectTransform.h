// The placement of a UI element: a rectangle laid out inside its parent's rectangle by anchors,
// an anchored position, a size delta and a pivot, then scaled by the object's Transform
// localScale. The parent rectangle is that of the nearest ancestor with a RectTransform, or the
// root canvas's area when the canvas comes first (no canvas at all: the screen in pixels).
// Objects in between without a RectTransform are skipped. UI rotation is not part of layout.
//
// Layout rules, per axis (all in the parent's units):
//   size  = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot = parent min + parent size * (anchorMin + (anchorMax - anchorMin) * pivot)
//           + anchoredPosition
// so with both anchors equal, sizeDelta is the size and anchoredPosition the pivot's offset from
// the anchor point; with anchors apart, the element stretches and sizeDelta adds to the span.
//
// A RectTransform on a root canvas's object is driven by the canvas: it spans the canvas area
// and its own fields are ignored. Geometry is computed on demand, so it always reflects the
// current screen size and hierarchy.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 a) { anchorMin_ = a; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 a) { anchorMax_ = a; }
    // One coordinate of an anchor, the other kept (a fill bar's right edge is anchorMax x).
    void SetAnchorMinX(float x) { anchorMin_.x = x; }
    void SetAnchorMaxX(float x) { anchorMax_.x = x; }
    // Both anchors at once, e.g. SetAnchors({0, 0}, {1, 1}) to stretch over the parent.
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s) { sizeDelta_ = s; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p) { pivot_ = p; }

    // The element's rectangle in its own units, relative to its pivot (x = -pivot.x * width).
    Rect rect() const;
    // Corners in screen pixels: bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The screen-pixel rectangle the element covers.
    Rect screenRect() const;
    // The screen-pixel rectangle the element is laid out in: its parent rectangle's, or the whole
    // screen under a root canvas (or none).
    Rect parentScreenRect() const;
    // The pivot in screen pixels.
    Vector2 position() const;
    // Moves the element (through its anchored position) so its pivot is at `screenPoint`. Does
    // nothing while the parent is scaled to zero.
    void SetPosition(Vector2 screenPoint);
    // Whether a screen point lies inside the element (edges included).
    bool Contains(Vector2 screenPoint) const;

    // The nearest canvas at or above this element, or nullptr.
    Canvas* canvas() const;

private:
    // Maps a point in some element's units to screen pixels: origin + local * scale.
    struct Frame {
        Vector2 origin;
        Vector2 scale{1, 1};
        Vector2 ToScreen(Vector2 local) const {
            return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
        }
    };
    struct Layout {
        Rect rect;
        Frame frame;
    };
    Layout ComputeLayout() const;
    // The layout that this element is placed in.
    Layout ParentLayout() const;
    Vector2 PivotInParent(const Rect& parentRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
