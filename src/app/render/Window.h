// The game's window: SDL2 with an OpenGL ES 3.0 context, portrait 540 x 960 by default and
// resizable. Mouse presses, drags and releases become the one finger; Escape or closing the
// window asks to quit.
#pragma once

#include <memory>
#include <string>

namespace engine {
class InputState;
}

namespace app {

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

    // Handles the pending window events, feeding mouse input to `input`. False once the user
    // asked to quit.
    bool PumpEvents(engine::InputState& input);
    // The drawable size in pixels (what the framebuffer is).
    void DrawableSize(int& width, int& height) const;
    void Present();

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
