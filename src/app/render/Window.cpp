/*
 * Opens an SDL window with an OpenGL ES context, turns its events into fingers, focus and quit,
 * and shows the game's frame in it. A frame runs PumpEvents, BindGameSurface, the game's drawing,
 * then Present; the sizes measured in PumpEvents feed both the mapping of points and the viewport
 * that is drawn. The game draws straight into the window when the viewport fills it, otherwise
 * into an offscreen target that Present copies over. The frame pacer and the wait need no window.
 */
#include "app/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "app/render/Gl.h"
#include "app/render/RenderTarget.h"
#include "engine/input/InputState.h"

namespace app {

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point now, int fps) {
    if (fps <= 0) {
        // Forgetting the cap makes the next capped call differ from fps_, so it restarts the beat
        // instead of counting from a stale due_.
        fps_ = 0;
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / fps;
    // `due_` is when the frame just ended was due to start. The first capped frame, a new cap, or
    // the next frame overdue already: it starts now, and the count from there.
    if (fps != fps_ || now - due_ >= period) {
        fps_ = fps;
        due_ = now;
        return now;
    }
    // Counting from due_ rather than `now` absorbs lateness. At 50 fps with due_ at 100 ms, a
    // frame ending at 105 gives 120; one ending at 121 is over a period late and has restarted the
    // beat at 121 above.
    due_ += period;
    return due_;
}

void WaitUntil(FramePacer::Clock::time_point when) {
    using namespace std::chrono;
    // SDL_Delay sleeps at least as long as asked, often a millisecond or so more.
    constexpr auto kSpin = milliseconds(2);
    const auto now = FramePacer::Clock::now();
    // A time 10 ms ahead sleeps for about 8 and leaves the rest to the yielding loop; a time
    // already past skips both.
    if (when - now > kSpin)
        SDL_Delay(static_cast<Uint32>(duration_cast<milliseconds>(when - now - kSpin).count()));
    while (FramePacer::Clock::now() < when) std::this_thread::yield();
}

void WindowInput::SetSize(int pointsW, int pointsH, int pixelsW, int pixelsH) {
    pointsW_ = pointsW;
    pointsH_ = pointsH;
    pixelsW_ = pixelsW;
    pixelsH_ = pixelsH;
    viewport_ = LetterboxViewport(pixelsW, pixelsH);
}

ViewportPoint WindowInput::Map(engine::Vector2 windowPixel) const {
    return MapToViewport(windowPixel, pixelsH_, viewport_);
}

// The scale stays 1 while the size in points is zero, so nothing is divided by zero. With 540
// points over 1080 pixels it is 2, and a click at x = 100 maps from pixel 200.
ViewportPoint WindowInput::MapMouse(int x, int y) const {
    // Points and pixels differ on high-density displays.
    const float sx = pointsW_ > 0 ? static_cast<float>(pixelsW_) / static_cast<float>(pointsW_) : 1;
    const float sy = pointsH_ > 0 ? static_cast<float>(pixelsH_) / static_cast<float>(pointsH_) : 1;
    return Map({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
}

ViewportPoint WindowInput::MapTouch(float x, float y) const {
    // Touches come as fractions of the window.
    return Map({x * static_cast<float>(pixelsW_), y * static_cast<float>(pixelsH_)});
}

// Cancels at once instead of waiting for releases, which may never arrive as events while the
// window is away.
void WindowInput::LoseFocus(engine::InputState& input) {
    focused_ = false;
    fingers_.CancelAll(input);
}

void WindowInput::Handle(const SDL_Event& e, engine::InputState& input) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                fingers_.MouseDown(MapMouse(e.button.x, e.button.y), input);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                fingers_.MouseUp(MapMouse(e.button.x, e.button.y), input);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                fingers_.MouseMove(MapMouse(e.motion.x, e.motion.y), input);
            break;
        case SDL_FINGERDOWN:
            fingers_.TouchDown(e.tfinger.touchId, e.tfinger.fingerId,
                               MapTouch(e.tfinger.x, e.tfinger.y), input);
            break;
        case SDL_FINGERMOTION:
            fingers_.TouchMove(e.tfinger.touchId, e.tfinger.fingerId,
                               MapTouch(e.tfinger.x, e.tfinger.y), input);
            break;
        case SDL_FINGERUP:
            fingers_.TouchUp(e.tfinger.touchId, e.tfinger.fingerId,
                             MapTouch(e.tfinger.x, e.tfinger.y), input);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            LoseFocus(input);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    LoseFocus(input);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowInput input;
    // The game's frame while the viewport does not fill the window.
    std::unique_ptr<RenderTarget> surface;
    // Set by BindGameSurface and read by Present, so the two must be called in that order;
    // `surface` exists whenever this is true.
    bool drawnOffscreen = false;

    void Measure() {
        int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
        SDL_GetWindowSize(window, &pointsW, &pointsH);
        SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        input.SetSize(pointsW, pointsH, pixelsW, pixelsH);
    }
};

bool Window::DisplayPresent() {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (!DisplayPresent()) return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // Only SDL's video is the window's: the sound holds SDL's audio itself, so either may close
    // first without taking the other down.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("SDL could not start its video: ") + SDL_GetError());
    // From here the destructor undoes whatever was made, however far it got.
    std::unique_ptr<Window> w(new Window());
    // Made only once SDL's video has started: the destructor takes a non-null impl_ as the sign
    // that it owes the matching SDL_QuitSubSystem.
    w->impl_ = std::make_unique<Impl>();
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->impl_->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window)
        return fail(std::string("SDL could not open a window: ") + SDL_GetError());
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context)
        return fail(std::string("no OpenGL ES 3.0 context for the window: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    SDL_GL_SetSwapInterval(1);
    // Measured here so that viewport() is already right before the first PumpEvents.
    w->impl_->Measure();
    return w;
}

Window::~Window() {
    if (!impl_) return;
    impl_->surface.reset();  // its buffers go with the context
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PumpEvents(engine::InputState& input) {
    // Refreshes the sizes even when no event is queued, so the viewport is current for the frame
    // that follows.
    impl_->Measure();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Events after a resize are measured against the new size.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            impl_->Measure();
        impl_->input.Handle(e, input);
    }
    // quit_ is never cleared, so after the first false each later call returns false too. The
    // queue is still emptied first, so events behind the quit are handled.
    return !impl_->input.quitRequested();
}

bool Window::focused() const {
    return impl_->input.focused();
}

PixelRect Window::viewport() const {
    return impl_->input.viewport();
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void Window::BindGameSurface() {
    int width = 0, height = 0;
    DrawableSize(width, height);
    const PixelRect v = viewport();
    // An empty viewport stays on the window's framebuffer, since no target can be made with zero
    // pixels. A 540 x 960 window is filled and drawn directly; a 1000 x 1000 one has a 563 x 1000
    // viewport and goes offscreen.
    impl_->drawnOffscreen = v.width > 0 && v.height > 0 && (v.width != width || v.height != height);
    if (!impl_->drawnOffscreen) {
        // A window back to the portrait frame's shape keeps no frame-sized buffers it won't use.
        impl_->surface.reset();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (!impl_->surface)
        impl_->surface = std::make_unique<RenderTarget>(v.width, v.height);
    else
        impl_->surface->Resize(v.width, v.height);
    impl_->surface->Bind();
}

void Window::Present() {
    if (impl_->drawnOffscreen) {
        int width = 0, height = 0;
        DrawableSize(width, height);
        const PixelRect v = viewport();
        const RenderTarget& frame = *impl_->surface;
        // Read from the game's frame, draw into the window.
        frame.Bind();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        // Clearing obeys the scissor and the colour mask, and the blit obeys the scissor. State
        // left over from the game's drawing would otherwise leave parts of the bars or the frame
        // unwritten.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.06f, 0.06f, 0.07f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Source and destination have the same size, so pixels are copied one to one and
        // GL_NEAREST loses nothing.
        glBlitFramebuffer(0, 0, frame.width(), frame.height(), v.x, v.y, v.x + frame.width(),
                          v.y + frame.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Without the offscreen target the frame is already in the window's back buffer and only needs
    // the swap.
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace app
