// The window's plain parts, without a display: where the portrait viewport goes in a window of
// any shape, where window points land in it, the safe area from the notch and home bar cuts, the
// frame pacing at a cap, and what SDL's mouse, touch and window events do to the fingers, focus
// and quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/render/TouchFrameTest.h"
#include "app/render/Window.h"
#include "engine/input/InputState.h"

namespace {

using app::PixelRect;
using engine::Vector2;

// Within a thousandth of a pixel, printing the point got.
testing::AssertionResult Near(Vector2 got, Vector2 want) {
    if (std::abs(got.x - want.x) < 1e-3f && std::abs(got.y - want.y) < 1e-3f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ")";
}

std::string Show(const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

struct ViewportCase {
    int w, h;
    PixelRect expected;
};

TEST(LetterboxViewport, KeepsThePortraitFrameInAnyWindow) {
    const ViewportCase cases[] = {
        {540, 960, {0, 0, 540, 960}},        // 9:16, the default window
        {1080, 1920, {0, 0, 1080, 1920}},    // 9:16
        {1080, 2200, {0, 0, 1080, 2200}},    // between 9:16 and 9:20: all of it
        {1080, 2400, {0, 0, 1080, 2400}},    // 9:20, the tallest phones
        {1440, 3200, {0, 0, 1440, 3200}},    // 9:20
        {960, 960, {210, 0, 540, 960}},      // square: bars left and right
        {1920, 1080, {656, 0, 608, 1080}},   // landscape: 607.5 rounds to 608
        {541, 960, {0, 0, 540, 960}},        // one pixel too wide: the pixel goes right
        {543, 960, {1, 0, 540, 960}},        // three: one left, two right
        {1080, 3000, {0, 300, 1080, 2400}},  // taller than 9:20: bars top and bottom
        {720, 1601, {0, 0, 720, 1600}},      // one row too tall: it goes at the top
        {1, 1000, {0, 499, 1, 2}},           // a sliver still gets a pixel
        {1000, 1, {499, 0, 1, 1}},           //
        {0, 960, {}},                        // no pixels: nothing to draw into
        {540, 0, {}},                        //
        {-5, 960, {}},                       //
    };
    for (const ViewportCase& c : cases) {
        const PixelRect v = app::LetterboxViewport(c.w, c.h);
        EXPECT_EQ(v, c.expected) << c.w << " x " << c.h << " gave " << Show(v);
    }
}

struct MapCase {
    const char* what;
    int windowW, windowH;
    Vector2 point;  // drawable pixels from the top left
    Vector2 expected;
    bool inside;
};

TEST(MapToViewport, TurnsWindowPointsIntoViewportPixels) {
    const MapCase cases[] = {
        {"centre of a pillarboxed window", 960, 960, {480, 480}, {270, 480}, true},
        {"top-left corner of its viewport", 960, 960, {210, 0}, {0, 960}, true},
        {"bottom-right corner of its viewport", 960, 960, {750, 960}, {540, 0}, true},
        {"left bar, onto the left edge", 960, 960, {100, 300}, {0, 660}, false},
        {"right bar, onto the right edge", 960, 960, {900, 960}, {540, 0}, false},
        {"top bar of a letterboxed window", 1080, 3000, {540, 100}, {540, 2400}, false},
        {"bottom bar of a letterboxed window", 1080, 3000, {540, 2900}, {540, 0}, false},
        {"inside a letterboxed window", 1080, 3000, {540, 1500}, {540, 1200}, true},
        {"a window used whole", 540, 960, {10, 20}, {10, 940}, true},
    };
    for (const MapCase& c : cases) {
        const app::ViewportPoint p =
            app::MapToViewport(c.point, c.windowH, app::LetterboxViewport(c.windowW, c.windowH));
        EXPECT_EQ(p.inside, c.inside) << c.what;
        EXPECT_TRUE(Near(p.position, c.expected)) << c.what;
    }
}

struct SafeCase {
    int w, h;
    app::SafeAreaCuts cuts;
    engine::Rect expected;
};

TEST(SafeAreaFor, CutsTheNotchAndHomeBarOffTheScreen) {
    const SafeCase cases[] = {
        {540, 960, {0, 0}, {0, 0, 540, 960}},
        {540, 960, {90, 60}, {0, 60, 540, 810}},
        {1440, 3200, {140, 0}, {0, 0, 1440, 3060}},
        {540, 960, {960, 0}, {0, 0, 540, 1}},      // a cut as tall as the screen leaves a row
        {540, 960, {500, 500}, {0, 459, 540, 1}},  // the bottom one gives way first
        {540, 960, {-10, -10}, {0, 0, 540, 960}},
    };
    for (const SafeCase& c : cases) {
        const engine::Rect r = app::SafeAreaFor(c.w, c.h, c.cuts);
        EXPECT_EQ(r, c.expected) << c.w << " x " << c.h << " cut " << c.cuts.top << ","
                                 << c.cuts.bottom << ": got " << r.x << "," << r.y << " " << r.width
                                 << "x" << r.height;
    }
}

// --- Frame pacing ---

using Clock = app::FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Runs `frames` frames whose work takes `work(i)`, each starting `late(i)` after the pacer said
// (a sleep that overslept); the start times, from 0.
using Durations = std::vector<Clock::duration>;
Durations PacedStarts(int frames, int fps, const std::function<Clock::duration(int)>& work,
                      const std::function<Clock::duration(int)>& late = {}) {
    app::FramePacer pacer;
    const Clock::time_point t0{};
    Clock::time_point start = t0;
    Durations starts;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(start - t0);
        const Clock::time_point next = pacer.NextFrameAt(start + work(i), fps);
        EXPECT_GE(next, start + work(i)) << "frame " << i << ": the next starts before it ended";
        start = next + (late ? late(i + 1) : Clock::duration{});
    }
    return starts;
}

const Clock::duration kPeriod60 =
    std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / 60;

TEST(FramePacer, QuickFramesComeAtTheCapNotFaster) {
    const Durations starts = PacedStarts(121, 60, [](int) { return milliseconds(3); });
    // The first frame starts the count; from then on one period apart, so 120 frames take 2 s.
    for (size_t i = 2; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], kPeriod60) << "frame " << i;
    EXPECT_NEAR(std::chrono::duration<double>(starts.back() - starts[1]).count(), 2.0 - 1.0 / 60,
                1e-6);
}

TEST(FramePacer, AnOversleptStartKeepsTheBeatALongFrameRestartsIt) {
    // Frame 10 starts 3 ms late; frame 30 runs 40 ms, longer than a period.
    const Durations starts = PacedStarts(
        60, 60, [](int i) { return i == 30 ? milliseconds(40) : milliseconds(2); },
        [](int i) { return i == 10 ? milliseconds(3) : milliseconds(0); });
    EXPECT_EQ(starts[10], starts[1] + 9 * kPeriod60 + milliseconds(3));
    EXPECT_EQ(starts[11], starts[1] + 10 * kPeriod60) << "the late start was made up";
    // After the long one the next starts at once, and no burst of short frames follows it.
    EXPECT_EQ(starts[31] - starts[30], milliseconds(40));
    for (size_t i = 32; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], kPeriod60) << "frame " << i;
}

TEST(FramePacer, UncappedNeverWaitsAndANewCapTakesEffectAtOnce) {
    for (int fps : {-1, 0}) {
        const auto starts = PacedStarts(10, fps, [](int) { return microseconds(500); });
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_EQ(starts[i] - starts[i - 1], microseconds(500)) << "fps " << fps;
    }
    app::FramePacer pacer;
    Clock::time_point t{};
    for (int i = 0; i < 5; ++i) t = pacer.NextFrameAt(t + milliseconds(1), 60);
    t = pacer.NextFrameAt(t + milliseconds(1), 30);  // the new cap counts from here
    const Clock::time_point next = pacer.NextFrameAt(t + milliseconds(1), 30);
    EXPECT_EQ(next - t, std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / 30);
}

// --- Events ---

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}
SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

class WindowInputTest : public testing_support::TouchFrameTest {
protected:
    app::WindowInput window;

    // A 960 x 960 window (a 540 x 960 viewport from x = 210) unless a test says otherwise.
    void SetUp() override { window.SetSize(960, 960, 960, 960); }
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) window.Handle(e, input);
    }
};

TEST_F(WindowInputTest, TheMouseIsFingerZeroOnTheViewport) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 480, 480)});
    EXPECT_EQ(NextFrame(), Frame{"0:began@270,480"});
    Feed({MouseMotion(500, 380)});
    EXPECT_EQ(NextFrame(), Frame{"0:moved@290,580"});
    // Dragged into the right-hand bar, the finger stays on the viewport's edge.
    Feed({MouseMotion(950, 380)});
    EXPECT_EQ(NextFrame(), Frame{"0:moved@540,580"});
    Feed({MouseButton(SDL_MOUSEBUTTONUP, 950, 900)});
    EXPECT_EQ(NextFrame(), Frame{"0:ended@540,60"});
    EXPECT_EQ(window.heldCount(), 0);
}

TEST_F(WindowInputTest, PressesInABarAndOtherButtonsAreNotTheGamesAndNeitherIsTheirDrag) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 480), MouseMotion(480, 480),
          MouseButton(SDL_MOUSEBUTTONUP, 480, 480)});
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 480, 480, 0, SDL_BUTTON_RIGHT),
          MouseButton(SDL_MOUSEBUTTONUP, 480, 480, 0, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(NextFrame(), Frame{});
    EXPECT_EQ(window.heldCount(), 0);
    // The hover over the viewport did move the pointer; the one over the bar did not.
    EXPECT_TRUE(Near(input.primary().position, (Vector2{270, 480})));
    Feed({MouseMotion(50, 50)});
    Step();
    EXPECT_TRUE(Near(input.primary().position, (Vector2{270, 480})));
}

TEST_F(WindowInputTest, MousePointsAreScaledToPixelsOnADenseDisplay) {
    window.SetSize(480, 480, 960, 960);  // two pixels a point
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 240, 240)});
    EXPECT_EQ(NextFrame(), Frame{"0:began@270,480"});
}

TEST_F(WindowInputTest, ATouchIsOneFingerTheMouseEventsSdlMakesOfItAreIgnored) {
    Feed({Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, 480, 480, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(NextFrame(), Frame{"1:began@270,480"});
    Feed({Finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f), MouseMotion(480, 240, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(NextFrame(), Frame{"1:moved@270,720"});
    Feed({Finger(SDL_FINGERUP, 42, 0.5f, 0.25f),
          MouseButton(SDL_MOUSEBUTTONUP, 480, 240, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(NextFrame(), Frame{"1:ended@270,720"});
    EXPECT_EQ(window.heldCount(), 0);
}

TEST_F(WindowInputTest, TouchesGetTheirOwnFingersAndOnesInABarOrBeyondTheLimitAreIgnored) {
    Feed({Finger(SDL_FINGERDOWN, 1, 0.3f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.05f, 0.5f),
          Finger(SDL_FINGERDOWN, 3, 0.7f, 0.5f)});
    EXPECT_EQ(NextFrame(), (Frame{"1:began@78,480", "2:began@462,480"}));
    // The one in the bar gets nothing for its drag or release either.
    Feed({Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f), Finger(SDL_FINGERUP, 2, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 1, 0.3f, 0.5f)});
    EXPECT_EQ(NextFrame(), (Frame{"1:ended@78,480", "2:still@462,480"}));
    // The first finger's id is free again, and no more than kMaxTouches are held at once.
    for (int f = 10; f < 10 + app::WindowInput::kMaxTouches; ++f)
        Feed({Finger(SDL_FINGERDOWN, f, 0.5f, 0.5f)});
    EXPECT_EQ(window.heldCount(), app::WindowInput::kMaxTouches);
    const Frame frame = NextFrame();
    ASSERT_EQ(frame.size(), static_cast<size_t>(app::WindowInput::kMaxTouches));
    EXPECT_EQ(frame.front(), "2:still@462,480");
    EXPECT_EQ(frame[1], "1:began@270,480");
}

struct FocusCase {
    const char* what;
    SDL_Event away, back;
};

TEST_F(WindowInputTest, LosingTheWindowCancelsHeldFingersAndTakesTheFocusUntilItIsBack) {
    const FocusCase cases[] = {
        {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
         WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
         WindowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
        {"background", SDL_Event{.type = SDL_APP_WILLENTERBACKGROUND},
         SDL_Event{.type = SDL_APP_DIDENTERFOREGROUND}},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.what);
        Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 480, 480), Finger(SDL_FINGERDOWN, 5, 0.6f, 0.5f)});
        EXPECT_EQ(NextFrame(), (Frame{"0:began@270,480", "1:began@366,480"}));
        Feed({c.away});
        EXPECT_FALSE(window.focused());
        EXPECT_EQ(window.heldCount(), 0);
        EXPECT_EQ(NextFrame(), (Frame{"0:canceled@270,480", "1:canceled@366,480"}));
        // Releases that come after all are of fingers no longer held.
        Feed({MouseButton(SDL_MOUSEBUTTONUP, 480, 480), Finger(SDL_FINGERUP, 5, 0.6f, 0.5f)});
        EXPECT_EQ(NextFrame(), Frame{});
        Feed({c.back});
        EXPECT_TRUE(window.focused());
    }
    EXPECT_FALSE(window.quitRequested());
}

TEST_F(WindowInputTest, EscapeClosingOrQuittingAsksToQuitOtherKeysDoNot) {
    Feed({Key(SDLK_SPACE)});
    EXPECT_FALSE(window.quitRequested());
    for (const SDL_Event& e :
         {Key(SDLK_ESCAPE), WindowEvent(SDL_WINDOWEVENT_CLOSE), SDL_Event{.type = SDL_QUIT}}) {
        app::WindowInput fresh;
        fresh.Handle(e, input);
        EXPECT_TRUE(fresh.quitRequested()) << "event type " << e.type;
    }
}

TEST_F(WindowInputTest, AResizeMovesTheViewportUnderTheFinger) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 480, 480)});
    EXPECT_EQ(NextFrame(), Frame{"0:began@270,480"});
    // Now a 540 x 960 window, used whole: the same window point is further right in the game.
    window.SetSize(540, 960, 540, 960);
    EXPECT_EQ(window.viewport(), (PixelRect{0, 0, 540, 960}));
    Feed({MouseMotion(480, 480)});
    EXPECT_EQ(NextFrame(), Frame{"0:moved@480,480"});
}

}  // namespace
