// The pause: the game scene stops when the application loses focus and shows its overlay; only a
// tap on the overlay continues, back at the time scale it had, with what a slow motion did
// meanwhile landing on that scale rather than on the paused game. A scene without the overlay
// ignores the focus.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/GameSceneFixture.h"
#include "game/presentation/MyTimeManager.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/PresentationEvents.h"

namespace {

using engine::Time;
using game::PresentationEvents;

class PauseScreenTest : public testing_support::GameSceneTest {
protected:
    std::vector<bool> events;
    engine::Listening<bool> listening;

    void SetUp() override {
        GameSceneTest::SetUp();
        listening.Listen(PresentationEvents::paused(), [this](bool p) { events.push_back(p); });
    }
    bool OverlayShown() const {
        return engine.Find("PauseOverlay")->GetComponent<engine::Canvas>()->isShown();
    }
    std::string Text(const char* path) const {
        return engine.Find(path)->GetComponent<engine::TextLabel>()->text();
    }
};

TEST_F(PauseScreenTest, LosingFocusPausesAndOnlyATapOnTheOverlayContinues) {
    BootGameScene();
    Step(2);
    EXPECT_FALSE(OverlayShown());
    Time::SetTimeScale(0.5f);

    engine.SetFocused(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(events, std::vector<bool>{true});
    Step();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(Text("PauseOverlay/Title"), "Paused");
    EXPECT_EQ(Text("PauseOverlay/Hint"), "Tap to continue");

    // Focus back, lost again, back: still paused, told once.
    engine.SetFocused(true);
    engine.SetFocused(false);
    engine.SetFocused(true);
    Step(30);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(events, std::vector<bool>{true});
    const double gameTime = engine.time().time;

    Tap({kWidth / 2.0f, kHeight / 2.0f});
    EXPECT_EQ(Time::timeScale(), 0.5f) << "the scale from before the pause";
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_EQ(engine.time().time, gameTime) << "no game time passed while paused";
    Step();
    EXPECT_GT(engine.time().time, gameTime);
}

TEST_F(PauseScreenTest, ASlowMotionDuringThePauseLandsOnTheScaleTheGameComesBackTo) {
    BootGameScene();
    Step(2);
    game::MyTimeManager& time = game::MyTimeManager::Instance();
    time.SlowMotionIn(0.2f, 0.25f);
    Step(3);
    engine.SetFocused(false);
    Step(30);  // the ease ends in real time meanwhile
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the slow motion did not override the pause";
    auto& pause = Find<game::PauseScreen>();
    EXPECT_NEAR(pause.resumeTimeScale(), 0.2f, 1e-5f);
    time.SlowMotionOut(0.1f);
    Step(10);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    pause.Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(time.slowmo);
}

TEST_F(PauseScreenTest, ASceneGoingWhilePausedLeavesTheGameRunning) {
    BootGameScene();
    Step(2);
    engine.SetFocused(false);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    engine.LoadScene(0);
    Step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(events, (std::vector<bool>{true, false})) << "resumed, so what was muted is heard";
    EXPECT_FALSE(Find<game::PauseScreen>().paused());
}

TEST_F(PauseScreenTest, WithoutAPauseScreenLosingFocusChangesNothing) {
    Create("Lonely");
    Step();
    engine.SetFocused(false);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(events.empty());
}

}  // namespace
