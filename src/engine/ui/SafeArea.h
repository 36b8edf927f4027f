// Fits the RectTransform on its object to the screen's safe area (Screen::safeArea), so what is
// laid out inside it stays clear of a notch at the top and a home bar at the bottom. Put it on an
// object right under a canvas (or under any element: the safe area is taken within the parent's
// rectangle); its children then anchor to the safe area as they would to the screen.
//
// It drives the rectangle's anchors (the safe area as a fraction of the parent's rectangle, kept
// within it), and zeroes its anchored position and size delta, every frame before the per-frame
// updates are done and whenever Apply is called; the fields set in content for that
// RectTransform are ignored. The object needs a RectTransform: without one, creation throws
// NullReferenceError and the component does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class SafeArea : public Component {
public:
    // Fits the rectangle to the current safe area now (after a screen change within a frame).
    void Apply();

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    Ref<RectTransform> rect_;
};

}  // namespace engine
