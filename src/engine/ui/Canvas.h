// A screen-space overlay canvas: the root of a tree of UI elements drawn over the 3D view.
//
// Layout works in canvas units. A canvas that scales with the screen size maps its reference
// resolution onto the screen so that a portrait layout keeps its proportions on any device: the
// scale factor (screen pixels per canvas unit) blends the width ratio and the height ratio by
// `matchWidthOrHeight`, geometrically, so 0.5 on a screen twice as wide and equally tall gives
// sqrt(2). A root canvas spans the whole screen: (0, 0) to screen size / scale factor, origin at
// the bottom left.
//
// A canvas under another canvas is nested: it lays out like any UI element, draws in its root
// canvas's sorting order, and disabling it hides (and takes pointer hits from) its subtree.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // Canvases with a higher order draw on top and take pointer hits first (root canvases only).
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    // 0: scale by the width ratio, 1: by the height ratio, in between: a blend (clamped to 0..1).
    float matchWidthOrHeight = 0;
    // With ConstantPixelSize, canvas units per screen pixel are 1 / this.
    float constantScaleFactor = 1;

    // The nearest canvas above this one (nullptr for a root canvas).
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    // Screen pixels per canvas unit, from the root canvas's settings and the current screen size.
    float scaleFactor() const;
    // The area of the root canvas in canvas units: (0, 0) to the screen size / scale factor.
    Rect rect() const;
    // This canvas and every canvas above it enabled, on an active object.
    bool isShown() const;

    // Scale factor for a screen of `screen` pixels laid out at `reference`; 1 for an empty
    // reference.
    static float ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);

    // A canvas is in the render registry (RenderSystem) from creation to destruction, enabled or
    // not: a disabled canvas still keeps its subtree out of the 3D view.
    void OnCreate() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
};

}  // namespace engine
