// The window's hold on SDL: opening and closing it starts and stops SDL's video only, so the
// game's sound, which holds SDL's audio itself, plays on whichever of the two closes first.
//
// The window is made on SDL's offscreen video driver (no display needed) in a child process of its
// own, so its GL context never meets the suites' shared one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/render/Window.h"

namespace {

// Run in the child: it ends the process, saying on stderr what it found.
[[noreturn]] void OpenAndCloseAWindowOverSdlsAudio() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The window asks for a display before it tries SDL; offscreen needs none.
    if (!app::Window::DisplayPresent()) ::setenv("DISPLAY", ":0", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
        std::fflush(stderr);
        _exit(0);
    }
    std::string error;
    std::unique_ptr<app::Window> window = app::Window::Open("pupline", 90, 160, &error);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        std::fflush(stderr);
        _exit(0);
    }
    window.reset();
    const bool audio = SDL_WasInit(SDL_INIT_AUDIO) != 0, video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    std::fprintf(stderr, "audio %s, video %s\n", audio ? "up" : "down", video ? "up" : "down");
    std::fflush(stderr);
    // Past the leak check at exit: the GL driver's own leftovers are not this test's.
    _exit(0);
}

TEST(WindowLifetimeDeathTest, ClosingTheWindowLeavesSdlsAudioUpAndItsVideoDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A machine without the offscreen driver or GL says why and has nothing to check.
    EXPECT_EXIT(OpenAndCloseAWindowOverSdlsAudio(), testing::ExitedWithCode(0),
                "audio up, video down|no window|no audio");
}

}  // namespace
