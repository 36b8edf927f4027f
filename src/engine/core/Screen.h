// The size of the screen (or window) the game draws to, in pixels, and its safe area: the part
// that no notch, rounded corner or home bar covers. Each engine keeps its own (ScreenState); the
// app sets them when the window or device surface changes, and an engine that nobody sizes keeps
// the portrait default of 540 x 960, all of it safe.
#pragma once

#include "engine/math/Rect.h"

namespace engine {

struct ScreenState {
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    // In pixels, bottom-left origin; only read while safeAreaSet (otherwise the whole screen).
    Rect safeArea;
    bool safeAreaSet = false;
};

// Static access to the running engine's screen (the portrait default when no engine runs).
class Screen {
public:
    static int width();
    static int height();
    // Sizes the running engine's screen. Both sizes must be at least 1 pixel, otherwise
    // ArgumentOutOfRangeError and nothing changes; NullReferenceError when no engine runs (the
    // size would be lost with the next engine). A safe area set before is kept (and read within
    // the new size).
    static void SetSize(int w, int h);

    // The safe area in pixels (bottom-left origin), always within the screen: the whole screen
    // until one is set, and the part of the set one that lies on the screen after a resize.
    static Rect safeArea();
    // Sets the safe area. It must have a positive size, otherwise ArgumentOutOfRangeError and
    // nothing changes; NullReferenceError when no engine runs.
    static void SetSafeArea(const Rect& area);
    // Back to the whole screen.
    static void ResetSafeArea();
};

}  // namespace engine
