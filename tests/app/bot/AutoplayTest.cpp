// The autoplay runner in process: levels, the bot's finger, and a game that ends its own levels
// through the event log.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/BotFinger.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace {

using testing_support::EngineTest;

// Stands in for the game: ends the level after a number of frames, through the event log, and
// loads the next scene itself, as the game's level loop will.
app::AutoplayEvents* g_events = nullptr;
struct LevelThatEnds : engine::Component {
    int frames = 0;
    void OnUpdate() override {
        if (++frames == 30) {
            g_events->Report("gate", {{"value", 2}}, true);
            g_events->EndLevel("finish", {{"value", 2}});
            engine().LoadScene(0);
        }
    }
};

class AutoplayTest : public EngineTest {
protected:
    void SetUp() override { engine::Screen::SetSize(540, 960); }
    app::AutoplayEvents events{nullptr};
};

TEST_F(AutoplayTest, LevelsRunOutOfTimeWhenNothingEndsThem) {
    engine.SetBuildList({{"empty", [](engine::Engine& e) { e.CreateObject("Nothing"); }}});
    app::Autoplay run(engine, events,
                      {.levels = 3, .seed = 1, .fps = 50, .levelSeconds = 1, .screenshotDir = {}});
    const app::AutoplaySummary s = run.Run();
    EXPECT_EQ(s.levels, 3);
    EXPECT_EQ(events.Count("level_start"), 3);
    EXPECT_EQ(events.Count("level_end"), 3);
    EXPECT_EQ(events.Count("scene_loaded"), 3);  // the first boot and two reloads
    // A frame to start the scene (it shows no menu), 50 frames of play, one to lift the finger,
    // and one for each reload.
    EXPECT_EQ(s.frames, 3u * 52u + 2u);
    EXPECT_EQ(s.screenshots, 0);
}

TEST_F(AutoplayTest, AGameThatEndsItsLevelsDrivesTheRun) {
    g_events = &events;
    engine.SetBuildList({{"level", [](engine::Engine& e) {
                              e.CreateObject("Level").AddComponent<LevelThatEnds>();
                          }}});
    app::Autoplay run(
        engine, events,
        {.levels = 2, .seed = 1, .fps = 60, .levelSeconds = 100, .screenshotDir = {}});
    const app::AutoplaySummary s = run.Run();
    g_events = nullptr;
    EXPECT_EQ(s.levels, 2);
    EXPECT_EQ(events.Count("level_end"), 2);
    EXPECT_EQ(events.Count("gate"), 2);
    EXPECT_LT(s.frames, 100u) << "the level cap was reached instead of the game's end";
}

TEST_F(AutoplayTest, BotFingerPressesSlidesRecentresAtTheEdgeAndLifts) {
    app::BotFinger bot;
    bot.chooseVelocity = [](engine::Engine&, float) -> std::optional<float> { return 5.0f; };
    bot.Press(engine);
    Step();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 270);
    // Asked for more, it slides at its 1.5 screen widths a second: 81 pixels in a tenth.
    bot.Step(engine, 0.1f);
    Step();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_NEAR(engine::Input::GetTouch(0).position.x, 270 + 81, 0.01f);
    // Two more tenths reach the edge margin (95% of the width); the next lifts the finger
    // there and puts it down at the centre, a frame each.
    for (int i = 0; i < 2; ++i) bot.Step(engine, 0.1f);
    EXPECT_FLOAT_EQ(bot.position().x, 540 * 0.95f);
    EXPECT_EQ(bot.recentres(), 0);
    Step();
    bot.Step(engine, 0.1f);
    EXPECT_EQ(bot.recentres(), 1);
    EXPECT_FLOAT_EQ(bot.position().x, 270);
    Step();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    Step();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, 270);
    bot.Release(engine);
    Step(2);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

// A tour pictures a whole level loop before the level it fails, when the run has room for one.
TEST(TourFailLevel, TheThirdLevelOrTheLastOfAShorterRunNoneOfOne) {
    const std::pair<int, int> cases[] = {{1, 0}, {2, 2}, {3, 3}, {4, 3}, {10, 3}, {1000, 3}};
    for (const auto& [levels, failed] : cases)
        EXPECT_EQ(app::TourFailLevel(levels), failed) << levels << " levels";
}

}  // namespace
