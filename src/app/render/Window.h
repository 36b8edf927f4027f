// The game's window: SDL2 with an OpenGL ES 3.0 context, portrait 540 x 960 by default and
// resizable. The game keeps its portrait layout in any window: it is drawn into a viewport
// centred in the window (LetterboxViewport), with dark bars beside or above and below it, and the
// engine's screen is the viewport. Mouse presses, drags and releases and touches become fingers
// on the viewport; Escape or closing the window asks to quit; losing focus, or being minimised or
// hidden, takes the game's focus away until the window is back.
//
// The pieces that decide what a window event means (the viewport, where a point lands in it, the
// fingers, focus and quit) are plain code below the Window, so they work without a display.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

// SDL's event, declared as SDL declares it, so this header needs no SDL include.
union SDL_Event;

namespace engine {
class InputState;
}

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

// Paces a loop at a frame rate: after each frame, NextFrameAt says when the next may start, so
// frames start 1 / fps apart instead of as fast as the machine draws. The beat is kept against
// the clock, so a frame that started a little late (a sleep that overslept) is not followed late
// too; a frame that ends when the next is already due is followed at once and the beat counts
// from there, rather than rushing frames out to make up for it.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // `now`: when the frame just ended. `fps` <= 0: uncapped, the next frame starts at `now`.
    [[nodiscard]] Clock::time_point NextFrameAt(Clock::time_point now, int fps);

private:
    Clock::time_point due_{};
    int fps_ = 0;
};

// Sleeps until `when`: SDL_Delay for the coarse part, then yields the last millisecond or two
// (SDL_Delay may oversleep by that much).
void WaitUntil(FramePacer::Clock::time_point when);

// What the window's events mean to the game: fingers on the viewport, focus and quit.
//
// - The mouse is finger engine::InputState::kMouseFingerId; SDL's touches are fingers from 1 up,
//   one per finger held (at most kMaxTouches at once; more are ignored). The mouse events SDL
//   makes up from touches are ignored, so a touch is one finger, not two.
// - A press in a bar is outside the game: it is ignored, with its drag and release. A finger
//   pressed on the viewport and dragged into a bar stays on the viewport's edge.
// - Losing focus, being minimised or hidden (or sent to the background) clears focused() and
//   cancels every held finger, whose release would never arrive; gaining focus, being restored or
//   shown sets it again.
// - Escape, closing the window or SDL's quit ask to quit.
class WindowInput {
public:
    static constexpr int kMaxTouches = 10;

    // The window's size in points (what mouse events are measured in) and in drawable pixels;
    // the viewport follows the pixels.
    void SetSize(int pointsW, int pointsH, int pixelsW, int pixelsH);
    [[nodiscard]] const PixelRect& viewport() const { return viewport_; }

    // Handles one event, queueing what it does to the fingers on `input`.
    void Handle(const SDL_Event& event, engine::InputState& input);

    [[nodiscard]] bool quitRequested() const { return quit_; }
    [[nodiscard]] bool focused() const { return focused_; }
    // Fingers held now, the mouse included.
    [[nodiscard]] int heldCount() const;

private:
    struct HeldTouch {
        int64_t touch = 0, finger = 0;  // SDL's ids
        bool held = false;
    };
    // From drawable pixels, top-left origin.
    [[nodiscard]] ViewportPoint Map(engine::Vector2 windowPixel) const;
    [[nodiscard]] ViewportPoint MapMouse(int x, int y) const;
    [[nodiscard]] ViewportPoint MapTouch(float x, float y) const;
    // The game's finger id of a held touch (1 + its slot), or 0.
    [[nodiscard]] int FindTouch(int64_t touch, int64_t finger) const;
    void LoseFocus(engine::InputState& input);

    int pointsW_ = 0, pointsH_ = 0, pixelsW_ = 0, pixelsH_ = 0;
    PixelRect viewport_;
    bool mouseHeld_ = false;
    std::array<HeldTouch, kMaxTouches> touches_{};
    bool focused_ = true;
    bool quit_ = false;
};

class Window {
public:
    // Whether a display seems to be there (DISPLAY or WAYLAND_DISPLAY set).
    [[nodiscard]] static bool DisplayPresent();
    // Opens the window and makes its context current; nullptr (with `error` set) when there is no
    // display or no OpenGL ES 3.0.
    [[nodiscard]] static std::unique_ptr<Window> Open(const std::string& title, int width,
                                                      int height, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the pending window events, feeding the fingers to `input`. False once the user
    // asked to quit.
    bool PumpEvents(engine::InputState& input);
    // Whether the window has the player's attention (see WindowInput).
    [[nodiscard]] bool focused() const;
    // Where the game goes in the window, in drawable pixels; its size is the game's screen.
    [[nodiscard]] PixelRect viewport() const;
    // The drawable size in pixels (what the framebuffer is).
    void DrawableSize(int& width, int& height) const;
    // Binds the framebuffer the game's frame is drawn into, viewport-sized: the window's own
    // when the viewport fills it, otherwise an offscreen one that Present puts in its place.
    void BindGameSurface();
    // Shows the frame drawn since BindGameSurface, with the bars around it.
    void Present();

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
