// Time effects and tutorial hints as autoplay lines, in text and JSON; and the authored game
// played by the bot from a fresh save: the first level shows the steering hint until the bot's
// first drag, the next level shows none, and the run's slow motions and freeze frames come out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/EffectEventAdapter.h"
#include "app/bot/EventLinesFixture.h"
#include "app/session/GameSession.h"
#include "app/session/SessionFixture.h"
#include "engine/core/Screen.h"
#include "game/framework/SaveData.h"
#include "game/presentation/PresentationEvents.h"

namespace {

using game::PresentationEvents;
using Kind = PresentationEvents::SlowMotion::Kind;

class EffectEventAdapterTest : public testing_support::EventLinesTest {};

TEST_P(EffectEventAdapterTest, EffectsAndHintsCarryTheLevelAndWhatTheyDo) {
    app::AutoplayEvents events(out, GetParam());
    app::EffectEventAdapter adapter(events);
    adapter.BeginLevel(2);
    // 0.25 and 0.5 have exact binary forms, so the checks below can compare the text and the JSON
    // numbers for equality.
    PresentationEvents::slowMotion().Invoke({Kind::InOut, 0.25f});
    PresentationEvents::freezeFrame().Invoke({0, 0.5f});
    // Both events become a `tutorial_hint` line told apart by `shown`, but they go to separate
    // counters, and just the one shown asks for a screenshot.
    PresentationEvents::tutorialHint().Invoke({game::TutorialPhases::HOLD, true});
    PresentationEvents::tutorialHint().Invoke({game::TutorialPhases::HOLD, false});
    EXPECT_EQ(adapter.slowMotions(), 1);
    EXPECT_EQ(adapter.freezeFrames(), 1);
    EXPECT_EQ(adapter.hintsShown(), 1);
    EXPECT_EQ(adapter.hintsHidden(), 1);
    EXPECT_EQ(events.screenshotRequests(), std::vector<std::string>{"tutorial_hint"})
        << "a hint shown is worth a picture";

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("slow_motion level=2 kind=InOut target=0.25"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[2].find("tutorial_hint level=2 phase=HOLD shown=true"), std::string::npos)
            << lines[2];
        return;
    }
    const auto slow = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(slow["event"], "slow_motion");
    EXPECT_EQ(slow["level"], 2);
    EXPECT_EQ(slow["kind"], "InOut");
    EXPECT_EQ(slow["target"], 0.25);
    // The freeze payload is the target time scale first, then the duration: `{0, 0.5f}` must not
    // come out swapped.
    const auto freeze = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(freeze["event"], "freeze_frame");
    EXPECT_EQ(freeze["target"], 0.0);
    EXPECT_EQ(freeze["duration"], 0.5);
    const auto hidden = nlohmann::json::parse(lines[3]);
    EXPECT_EQ(hidden["event"], "tutorial_hint");
    EXPECT_EQ(hidden["phase"], "HOLD");
    EXPECT_EQ(hidden["shown"], false);

    // The hint count belongs to a level, not to the run. The text form has returned by now, so
    // this is checked in the JSON pass.
    adapter.BeginLevel(3);
    EXPECT_EQ(adapter.hintsShown(), 0);
}

TEST_P(EffectEventAdapterTest, PausedAndResumedCarryTheLevel) {
    app::AutoplayEvents events(out, GetParam());
    app::EffectEventAdapter adapter(events);
    adapter.BeginLevel(4);
    // One event with a flag gives two kinds of line: true is logged as `paused`, false as
    // `resumed`. Resuming does not add to `pauses()`, so the pair counts as one.
    PresentationEvents::paused().Invoke(true);
    PresentationEvents::paused().Invoke(false);
    EXPECT_EQ(adapter.pauses(), 1);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("paused level=4"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("resumed level=4"), std::string::npos) << lines[1];
    } else {
        EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "paused");
        EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "resumed");
        EXPECT_EQ(nlohmann::json::parse(lines[1])["level"], 4);
    }
    adapter.BeginLevel(5);
    EXPECT_EQ(adapter.pauses(), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, EffectEventAdapterTest,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

// One level's hint lines and time effects, as the adapter counted them.
struct LevelHints {
    // A copy taken at a level's end, needed because the adapter's counts start again with the next
    // level.
    int shown = 0, hidden = 0, slowMotions = 0, freezeFrames = 0;
};

class EffectEventsInPlay : public testing_support::SessionTest {};

TEST_F(EffectEventsInPlay, AFreshSaveShowsTheSteeringHintOnTheFirstLevelOnlyUntilTheFirstDrag) {
    session = app::GameSession::Load(PUPLINE_CONTENT_DIR);
    // The pointer is tested first, so a session that failed to load ends the test here instead of
    // being dereferenced.
    ASSERT_TRUE(session && session->OpenSave("", "test"));
    engine::Screen::SetSize(540, 960);
    // No file is given: this test reads the counters of the run's adapter, not the lines.
    app::AutoplayEvents events(nullptr);
    app::AutoplaySettings settings;
    settings.levels = 2;
    app::Autoplay run(session->engine(), events, settings);

    std::vector<LevelHints> levels;
    bool hiddenWhileDragging = false;
    // The finger has to be looked at during the event, since by the end of the level it may have
    // been lifted. The listener refers to `run` and a local flag, so it is removed below, before
    // either goes out of scope.
    const auto watch = PresentationEvents::tutorialHint().AddListener(
        [&](const PresentationEvents::TutorialHint& h) {
            if (!h.shown) hiddenWhileDragging = run.bot().down();
        });
    // Drives the levels by hand instead of calling `Run()`, so the counters can be copied after
    // `FinishLevel` and before the next `StartLevel`.
    for (int level = 1; level <= settings.levels; ++level) {
        run.StartLevel();
        while (run.LevelPlaying()) run.PlayFrame();
        run.FinishLevel();
        levels.push_back({run.effects().hintsShown(), run.effects().hintsHidden(),
                          run.effects().slowMotions(), run.effects().freezeFrames()});
    }
    PresentationEvents::tutorialHint().RemoveListener(watch);

    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].shown, 1);
    EXPECT_EQ(levels[0].hidden, 1);
    EXPECT_TRUE(hiddenWhileDragging) << "the bot's finger took it away";
    // Reading with a default of 0 shows the flag was really written. It is the saved trace of the
    // first drag, and the second level shows no hint once it is set.
    EXPECT_EQ(game::SaveData::GetInt("Tutorial_Steered", 0), 1);
    EXPECT_EQ(levels[1].shown, 0) << "never again once steered";
    EXPECT_EQ(levels[1].hidden, 0);
    for (const LevelHints& l : levels) {
        // One slow motion is expected exactly, but freeze frames just as a minimum, because how
        // many barriers are hit depends on how the bot steers.
        EXPECT_EQ(l.slowMotions, 1) << "the dog reaches its last stage once a level";
        EXPECT_GE(l.freezeFrames, 1) << "the levels' barriers are hit";
    }
}

}  // namespace
