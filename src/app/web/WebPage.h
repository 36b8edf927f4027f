// The browser page the game runs in: its canvas, sized to the portrait viewport of the page (9:16
// to 9:20, LetterboxViewport, at up to two device pixels per CSS pixel) and centred by the page's
// own style, with the WebGL 2 context on it; its touches and mouse as fingers on the game
// (PointerFingers); and the page's attention: hidden or blurred, the game loses its focus and every
// held finger is cancelled, as the desktop window does. Everything here runs on the page's thread.
#pragma once

#include "app/render/PointerFingers.h"
#include "app/render/Viewport.h"
#include "engine/math/Rect.h"

namespace engine {
class InputState;
}

namespace app {

class WebPage {
public:
    // Device pixels per CSS pixel at most: a phone's 3x would triple the pixels to fill.
    static constexpr double kMostPixelsPerPoint = 2.0;

    // Finds the canvas "#canvas", creates its WebGL 2 context and makes it current, and starts
    // listening to its events, which go to `input`. False when the browser has no WebGL 2.
    [[nodiscard]] bool Open(engine::InputState& input);

    // Sizes the canvas to the page as it is now (cheap when nothing changed).
    void Measure();
    // The game's screen: the canvas's size in pixels.
    [[nodiscard]] int width() const { return viewport_.width; }
    [[nodiscard]] int height() const { return viewport_.height; }
    // The part of the screen clear of the phone's notch and home bar (CSS safe-area insets).
    [[nodiscard]] engine::Rect safeArea() const { return safeArea_; }
    // Whether the canvas has its WebGL context now. A phone may take it away (a page long in the
    // background, the GPU wanted elsewhere) and give it back later, empty: whatever was made in
    // it must be made again. TakeContextRestored says, once, that it came back.
    [[nodiscard]] bool hasContext() const { return !contextLost_; }
    [[nodiscard]] bool TakeContextRestored();
    void SetContextLost(bool lost);

    // The focus for the frame about to run: false when the page lost its attention at any time
    // since the last frame, even if it is back. A hidden page runs no frames at all, so a tab
    // shown again would otherwise go on as if it had never gone.
    [[nodiscard]] bool TakeFocusForFrame();

    // A point of the game's screen (pixels, bottom-left origin) in the page's CSS pixels (from its
    // top-left corner, as touch events measure).
    [[nodiscard]] engine::Vector2 ToPage(engine::Vector2 screen) const;

    // Event plumbing, for the page's callbacks.
    [[nodiscard]] ViewportPoint FromPage(double clientX, double clientY) const;
    [[nodiscard]] PointerFingers& fingers() { return fingers_; }
    [[nodiscard]] engine::InputState& input() { return *input_; }
    void SetFocused(bool focused);

private:
    engine::InputState* input_ = nullptr;
    PointerFingers fingers_;
    PixelRect viewport_;  // the canvas: x and y stay 0
    engine::Rect safeArea_;
    // Where the canvas sits in the page, in CSS pixels.
    double left_ = 0, top_ = 0, cssWidth_ = 1, cssHeight_ = 1;
    // What the last Measure saw, to do nothing when the page has not changed.
    double lastMetrics_[5] = {};
    bool focused_ = true;
    bool lostSinceFrame_ = false;
    bool contextLost_ = false;
    bool contextRestored_ = false;
};

}  // namespace app
