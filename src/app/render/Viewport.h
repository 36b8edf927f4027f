// Where the portrait game goes on a screen of any shape, and where a point of that screen lands on
// it: plain arithmetic shared by the desktop window and the browser page, so it works without a
// display.
#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace app {

// A rectangle of whole pixels, bottom-left origin.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The portrait frames the game is laid out for: 9:16, and phones up to 9:20 tall.
inline constexpr int kViewportAspectWidth = 9;
inline constexpr int kViewportAspectHeightShortest = 16;
inline constexpr int kViewportAspectHeightTallest = 20;

// Where the game is drawn in a window (drawable) of `windowW` x `windowH` pixels: the whole
// window from 9:16 to 9:20; a window wider than 9:16 gets a 9:16 viewport as tall as the window,
// centred across it (bars left and right); one taller than 9:20 a 9:20 viewport as wide as the
// window, centred up and down (bars at the top and bottom). When the bars can't be equal, the
// right and the top one get the extra pixel. Empty (all zero) for a window with no pixels.
[[nodiscard]] PixelRect LetterboxViewport(int windowW, int windowH);

// A point of the window as the game sees it.
struct ViewportPoint {
    // In viewport pixels, bottom-left origin, moved onto the viewport's edge when it was off it.
    engine::Vector2 position;
    bool inside = false;  // the point lies on the viewport (edges included), not in a bar
};

// Maps a point of the window in drawable pixels, measured from the top-left corner as SDL does,
// into `viewport` of a window `windowH` pixels tall.
[[nodiscard]] ViewportPoint MapToViewport(engine::Vector2 windowPixel, int windowH,
                                          const PixelRect& viewport);

// Pixels cut off the top (a notch) and the bottom (a home bar) of the screen.
struct SafeAreaCuts {
    int top = 0;
    int bottom = 0;
};

// The safe area of a `width` x `height` screen with `cuts` (bottom-left origin). Cuts that leave
// less than a pixel are shortened, the bottom one first, so at least one row stays safe.
[[nodiscard]] engine::Rect SafeAreaFor(int width, int height, SafeAreaCuts cuts);

}  // namespace app
