// The size of the screen (or window) the game draws to, in pixels. Each engine keeps its own
// (ScreenState); the app sets it when the window or device surface changes, and an engine that
// nobody sizes keeps the portrait default of 540 x 960.
#pragma once

namespace engine {

struct ScreenState {
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

// Static access to the running engine's screen (the portrait default when no engine runs).
class Screen {
public:
    static int width();
    static int height();
    // Sizes the running engine's screen. Both sizes must be at least 1 pixel, otherwise
    // ArgumentOutOfRangeError and nothing changes; NullReferenceError when no engine runs (the
    // size would be lost with the next engine).
    static void SetSize(int w, int h);
};

}  // namespace engine
