// The screen size is ambient state of the running engine, like its clock.
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

using namespace engine;

// A test that resizes the screen leaves nothing behind for the next test's engine.
TEST(Screen, SizeSetUnderOneEngineDoesNotReachTheNext) {
    {
        Engine first;
        Screen::SetSize(1080, 2400);
        EXPECT_EQ(Screen::width(), 1080);
        EXPECT_EQ(Screen::height(), 2400);
        EXPECT_EQ(first.screen().width, 1080);
    }
    EXPECT_EQ(Screen::width(), 540) << "no engine runs: the portrait default";
    EXPECT_EQ(Screen::height(), 960);
    Engine second;
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

TEST(Screen, BadSizesAreRefusedAndChangeNothing) {
    Engine engine;
    Screen::SetSize(720, 1280);
    const struct { int w, h; } cases[] = {{0, 960}, {540, 0}, {-1, 960}, {540, -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_THROW(Screen::SetSize(c.w, c.h), ArgumentOutOfRangeError);
        EXPECT_EQ(Screen::width(), 720);
        EXPECT_EQ(Screen::height(), 1280);
    }
}

TEST(Screen, SizingWithoutAnEngineIsRefused) {
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    EXPECT_THROW(Screen::SetSize(720, 1280), NullReferenceError);
    EXPECT_EQ(Screen::width(), 540);
}
