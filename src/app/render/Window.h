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

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/render/PointerFingers.h"
#include "app/render/Viewport.h"
#include "engine/math/Math.h"

// SDL's event, declared as SDL declares it, so this header needs no SDL include.
union SDL_Event;

namespace engine {
class InputState;
}

namespace app {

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

// What the window's events mean to the game: fingers on the viewport (PointerFingers), focus and
// quit.
//
// - The mouse events SDL makes up from touches are ignored, so a touch is one finger, not two;
//   SDL's touch positions are fractions of the window.
// - Losing focus, being minimised or hidden (or sent to the background) clears focused() and
//   cancels every held finger; gaining focus, being restored or shown sets it again.
// - Escape, closing the window or SDL's quit ask to quit.
class WindowInput {
public:
    static constexpr int kMaxTouches = PointerFingers::kMaxTouches;

    // The window's size in points (what mouse events are measured in) and in drawable pixels;
    // the viewport follows the pixels.
    void SetSize(int pointsW, int pointsH, int pixelsW, int pixelsH);
    [[nodiscard]] const PixelRect& viewport() const { return viewport_; }

    // Handles one event, queueing what it does to the fingers on `input`.
    void Handle(const SDL_Event& event, engine::InputState& input);

    [[nodiscard]] bool quitRequested() const { return quit_; }
    [[nodiscard]] bool focused() const { return focused_; }
    // Fingers held now, the mouse included.
    [[nodiscard]] int heldCount() const { return fingers_.heldCount(); }

private:
    // From drawable pixels, top-left origin.
    [[nodiscard]] ViewportPoint Map(engine::Vector2 windowPixel) const;
    [[nodiscard]] ViewportPoint MapMouse(int x, int y) const;
    [[nodiscard]] ViewportPoint MapTouch(float x, float y) const;
    void LoseFocus(engine::InputState& input);

    int pointsW_ = 0, pointsH_ = 0, pixelsW_ = 0, pixelsH_ = 0;
    PixelRect viewport_;
    PointerFingers fingers_;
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
