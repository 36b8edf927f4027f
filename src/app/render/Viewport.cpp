/*
 * Fits the portrait frame into a window by comparing aspect ratios, maps window points into that
 * frame and trims screen cuts to a usable area. Nothing is stored between calls, so the mapping
 * needs a viewport computed for the same window height it is given.
 */
#include "app/render/Viewport.h"

#include <algorithm>

namespace app {

PixelRect LetterboxViewport(int windowW, int windowH) {
    if (windowW < 1 || windowH < 1) return {};
    const long long w = windowW, h = windowH;
    constexpr long long a = kViewportAspectWidth, shortest = kViewportAspectHeightShortest,
                        tallest = kViewportAspectHeightTallest;
    // Cross-multiplied in 64 bits, so neither rounding nor overflow decides the case: 1000 x 1000
    // gives 16000 > 9000, hence a width of (9000 + 8) / 16 = 563 and x = 218, leaving 219 on the
    // right.
    if (w * shortest > h * a) {
        const int width = static_cast<int>(std::clamp((h * a + shortest / 2) / shortest, 1LL, w));
        return {(windowW - width) / 2, 0, width, windowH};
    }
    if (w * tallest < h * a) {
        const int height = static_cast<int>(std::clamp((w * tallest + a / 2) / a, 1LL, h));
        return {0, (windowH - height) / 2, windowW, height};
    }
    return {0, 0, windowW, windowH};
}

ViewportPoint MapToViewport(engine::Vector2 windowPixel, int windowH, const PixelRect& viewport) {
    const float x = windowPixel.x - static_cast<float>(viewport.x);
    const float y = static_cast<float>(windowH) - windowPixel.y - static_cast<float>(viewport.y);
    const auto w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    ViewportPoint p;
    p.inside = x >= 0 && x <= w && y >= 0 && y <= h;
    p.position = {std::clamp(x, 0.0f, w), std::clamp(y, 0.0f, h)};
    return p;
}

engine::Rect SafeAreaFor(int width, int height, SafeAreaCuts cuts) {
    const int top = std::clamp(cuts.top, 0, std::max(height - 1, 0));
    const int bottom = std::clamp(cuts.bottom, 0, std::max(height - 1 - top, 0));
    return {0, static_cast<float>(bottom), static_cast<float>(width),
            static_cast<float>(height - top - bottom)};
}

}  // namespace app
