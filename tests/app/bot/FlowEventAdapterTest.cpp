// The game's states and the transition cover in the bot's log, and where the adapter tells the
// runner a level is: started (with the race's starting value), in its ending, over (won or
// failed), and whether the cover is over the view.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "EventLinesFixture.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/FlowEventAdapter.h"
#include "app/bot/GameEventAdapter.h"
#include "game/DataBankFixture.h"
#include "game/framework/IntScriptableData.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/TransitionEvents.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/run/ObjectDataBank.h"
#include "game/run/Player.h"

namespace {

using game::States;

// Plays the part of the game's state machine: raises the event a state change would, so a test can
// enter states in whatever order it needs.
void Enter(States state) {
    game::FlowEvents::stateEntered().Invoke({"flow", game::StatesName(state)});
}

class FlowEventAdapterTest : public testing_support::EventLinesTest {};

TEST_P(FlowEventAdapterTest, StatesAndTheCoverAreReportedWithTheLevel) {
    app::AutoplayEvents events(out, GetParam());
    app::GameEventAdapter game(events);
    {
        app::FlowEventAdapter flow(events, game);
        // The events carry no level of their own; the number in the lines below comes from this
        // call.
        flow.BeginLevel(3);
        game::TransitionEvents::covered().Invoke();
        game::TransitionEvents::uncovered().Invoke();
        Enter(States::Menu);
    }
    game::TransitionEvents::covered().Invoke();  // after the adapter went: not reported
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("cover state=covered level=3\n"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("cover state=uncovered level=3\n"), std::string::npos) << lines[1];
        EXPECT_NE(lines[2].find("state name=Menu level=3\n"), std::string::npos) << lines[2];
    } else {
        // The JSON branch reads the file again from the start, so it sees the same three lines in
        // the same order.
        const std::vector<nlohmann::json> json = testing_support::JsonLines(out);
        ASSERT_EQ(json.size(), 3u);
        EXPECT_EQ(json[0]["event"], "cover");
        EXPECT_EQ(json[0]["state"], "covered");
        EXPECT_EQ(json[1]["state"], "uncovered");
        EXPECT_EQ(json[1]["level"], 3);
        EXPECT_EQ(json[2]["event"], "state");
        EXPECT_EQ(json[2]["name"], "Menu");
    }
}

// What the runner reads after each state entered, on a won level and on a failed one: a Fail
// (or Win) before the game went in game ends nothing.
TEST_P(FlowEventAdapterTest, TheLevelStartsInGameWaitsInItsEndingAndEndsOnWinOrFail) {
    // A state to enter and what the adapter must answer right after it. `ended` is read from the
    // event log rather than from the adapter.
    struct Step {
        States entered;
        bool inGame, ending, failed, ended;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* reason;  // of the level's end
    };
    // `inGame` stays true through the ending and the result, whereas `ending` goes back to false
    // on Win. The failed case enters Fail twice: before InGame it changes nothing, after it the
    // level is failed and ended.
    const Case cases[] = {
        {"won",
         {{States::Menu, false, false, false, false},
          {States::InGame, true, false, false, false},
          {States::Ending, true, true, false, false},
          {States::Win, true, false, false, true}},
         "win"},
        {"failed",
         {{States::Fail, false, false, false, false},
          {States::InGame, true, false, false, false},
          {States::Fail, true, false, true, true}},
         "fail"},
    };
    app::AutoplayEvents events(out, GetParam());
    app::GameEventAdapter game(events);
    app::FlowEventAdapter flow(events, game);
    int level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one adapter, so this must clear the first level's flags. The second
        // case opens with Fail, and an `inGame` left over from the win would make that end the
        // level at once.
        flow.BeginLevel(++level);
        // The end of a level is held by the log, not by the flow adapter, so it needs its own
        // reset; otherwise the second case would read as ended from its first step.
        events.ClearLevelEnd();
        EXPECT_FALSE(flow.flowing());
        for (const Step& step : c.steps) {
            SCOPED_TRACE(game::StatesName(step.entered));
            Enter(step.entered);
            // True from the first state of the level, whichever it is, even the early Fail that
            // ends nothing.
            EXPECT_TRUE(flow.flowing());
            EXPECT_EQ(flow.inGame(), step.inGame);
            EXPECT_EQ(flow.ending(), step.ending);
            EXPECT_EQ(flow.failed(), step.failed);
            EXPECT_EQ(events.levelEnded(), step.ended);
        }
        const std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        // The end is written after the line of the state that caused it, so it is the last in the
        // log at this point.
        EXPECT_NE(lines.back().find("level_end"), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.reason), std::string::npos) << lines.back();
    }
    // One for each case, which also shows that the early Fail wrote none.
    EXPECT_EQ(events.Count("level_end"), 2);
}

// The race's start, told once a level with the player's value as the in-game state set it.
class RaceStartTest : public testing_support::DataBankTest {};

TEST_F(RaceStartTest, RaceStartIsToldOnceALevelWithTheStartingValue) {
    struct Case {
        const char* name;
        bool player;
        // The `race_start` lines expected in the log. With no player there is no starting value to
        // tell, so none is expected even though InGame is entered.
        std::vector<std::pair<int, int>> starts;  // level, value
    };
    const Case cases[] = {
        {"a player", true, {{1, 30}, {2, 45}}},
        {"no player", false, {}},
    };
    // Made once and shared by both cases; the number left in `value` by the first case is still
    // there in the second.
    auto& value = MakeAsset<game::IntScriptableData>("PlayerValue");
    auto& stages = MakeAsset<game::ObjectDataBank>("Stages");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = std::tmpfile();
        {
            app::AutoplayEvents events(file, app::AutoplayEvents::Format::Json);
            app::GameEventAdapter game(events);
            app::FlowEventAdapter flow(events, game);
            engine::SceneObject* runner = nullptr;
            if (c.player) {
                engine::Engine::CreationScope scope(engine);
                runner = &Create("Player");
                auto& player = runner->AddComponent<game::Player>();
                player.playerEvolutionUnitData = &value;
                player.objectDataBankRef = &stages;
            }
            // What the runner does as a level begins. Both adapters take the number, because the
            // flow adapter was built on the game adapter and the two write to the same log.
            const auto begin = [&](int level) {
                game.BeginLevel(level);
                flow.BeginLevel(level);
                game.StartLevel(engine);
            };
            begin(1);
            Enter(States::Menu);
            // Set after the level began and before InGame, so a start told too early would miss
            // the 30. The 31 set before the second InGame must not show up, as the start is told
            // once a level.
            value.SetValue(30);
            Enter(States::InGame);
            value.SetValue(31);
            Enter(States::InGame);  // entered again: the race is under way already
            Enter(States::Win);
            // A new level lets the start be told again, now with 45.
            begin(2);
            value.SetValue(45);
            Enter(States::InGame);
            // The engine outlives the case, so the player is removed by hand; otherwise the next
            // case would still have one.
            if (runner) engine.DestroyImmediate(*runner);
        }
        std::vector<std::pair<int, int>> starts;
        for (const nlohmann::json& line : testing_support::JsonLines(file))
            if (line["event"] == "race_start")
                starts.emplace_back(line["level"].get<int>(), line["value"].get<int>());
        std::fclose(file);
        EXPECT_EQ(starts, c.starts);
    }
}

// The cover follows its own two events and not the level: unlike the other flags, it has to
// survive `BeginLevel`.
TEST_P(FlowEventAdapterTest, TheCoverIsUpFromCoveredToUncoveredAcrossALevelsBeginning) {
    app::AutoplayEvents events(out, GetParam());
    app::GameEventAdapter game(events);
    app::FlowEventAdapter flow(events, game);
    flow.BeginLevel(1);
    EXPECT_FALSE(flow.coverUp());
    game::TransitionEvents::covered().Invoke();
    EXPECT_TRUE(flow.coverUp());
    // The cover hides the next level's load: it is still up as that level begins.
    flow.BeginLevel(2);
    EXPECT_TRUE(flow.coverUp());
    // A state entered under the cover does not lift it; that takes the uncovered event.
    Enter(States::Menu);
    EXPECT_TRUE(flow.coverUp());
    game::TransitionEvents::uncovered().Invoke();
    EXPECT_FALSE(flow.coverUp());
    // With the cover already gone, beginning a level does not bring it back.
    flow.BeginLevel(3);
    EXPECT_FALSE(flow.coverUp());
}

INSTANTIATE_TEST_SUITE_P(Forms, FlowEventAdapterTest,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

}  // namespace
