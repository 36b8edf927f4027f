// The size of the screen (or window) the game draws to, in pixels. The app sets it when the
// window or device surface changes; headless runs keep the portrait default of 540 x 960.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Both sizes must be at least 1 pixel; otherwise ArgumentOutOfRangeError and nothing changes.
    static void SetSize(int w, int h);
};

}  // namespace engine
