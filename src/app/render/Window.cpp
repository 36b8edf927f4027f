#include "app/render/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/input/InputState.h"

namespace app {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool mouseDown = false;
};

bool Window::DisplayPresent() {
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
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail(std::string("SDL could not start its video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    w->impl_->window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window) {
        std::string why = std::string("SDL could not open a window: ") + SDL_GetError();
        SDL_Quit();
        return fail(why);
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        std::string why = std::string("no OpenGL ES 3.0 context for the window: ") + SDL_GetError();
        SDL_DestroyWindow(w->impl_->window);
        SDL_Quit();
        return fail(why);
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    SDL_GL_SetSwapInterval(1);
    return w;
}

Window::~Window() {
    if (!impl_) return;
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

bool Window::PumpEvents(engine::InputState& input) {
    int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(impl_->window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(impl_->window, &pixelW, &pixelH);
    // SDL gives window points, top-left origin; the game wants pixels, bottom-left origin.
    auto toScreen = [&](int x, int y) {
        const float sx =
            windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.0f;
        const float sy =
            windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1.0f;
        return engine::Vector2{static_cast<float>(x) * sx,
                               static_cast<float>(pixelH) - static_cast<float>(y) * sy};
    };
    SDL_Event e;
    bool keepGoing = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepGoing = false;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE) keepGoing = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !impl_->mouseDown) {
                    impl_->mouseDown = true;
                    input.MouseDown(toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    input.MouseUp(toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                input.MouseMove(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_WINDOWEVENT:
                // A release outside the window never arrives; losing focus ends the press instead.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    input.PointerCancel(engine::InputState::kMouseFingerId);
                }
                break;
            default:
                break;
        }
    }
    return keepGoing;
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace app
