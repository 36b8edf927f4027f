// A run depends only on its seed, its inputs and its save: the authored levels played by the bot
// again and again in one process, from a fresh session each time, end in one game state.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/GameEventLines.h"
#include "app/session/GameSession.h"
#include "app/session/SessionFixture.h"
#include "engine/core/Screen.h"

namespace {

class Determinism : public testing_support::SessionTest, public testing::WithParamInterface<float> {
protected:
    // One run from an empty save, and the state it ends in.
    app::GameState Play(float fps) {
        TearDown();
        SetUp();
        session = app::GameSession::Load(PUPLINE_CONTENT_DIR);
        EXPECT_TRUE(session && session->OpenSave("", "test") &&
                    session->StartKit(app::KitSettings{}, "test"));
        if (!session || !session->kit()) return {};
        engine::Screen::SetSize(540, 960);
        app::AutoplayEvents events(nullptr);
        app::AutoplaySettings settings;
        settings.levels = 2;
        settings.seed = 11;
        settings.fps = fps;
        app::Autoplay run(session->engine(), events, settings);
        run.lines().WatchKit(session->kit());
        run.WatchKit(session->kit());
        run.Run();
        return run.lines().ReportState();
    }
};

TEST_P(Determinism, TwentyRunsOfOneSeedEndInOneState) {
    const float fps = GetParam();
    const app::GameState first = Play(fps);
    // The levels were played through: paid out, a collectible kept, an upgrade bought.
    EXPECT_GT(first.money, 0);
    EXPECT_EQ(first.level, 2);
    EXPECT_FALSE(first.owned.empty());
    std::set<std::string> hashes{first.HashText()};
    for (int run = 1; run < 20; ++run) hashes.insert(Play(fps).HashText());
    EXPECT_EQ(hashes.size(), 1u) << "at " << fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(Fps, Determinism, testing::Values(30.0f, 60.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             return std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
