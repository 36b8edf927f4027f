// The game's obstacle, pickup and ending moments as the bot's log shows them: one line each, in
// the text and the JSON form, with the level, what happened and the side of the track or the
// payout's numbers; the ending's moments are each worth a screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/EventLinesFixture.h"
#include "app/bot/GameEventAdapter.h"
#include "game/economy/EconomyEvents.h"
#include "game/ending/EndingEvents.h"
#include "game/run/RunEvents.h"

namespace {

using game::RunEvents;
using Type = game::DataCollectible::CollectibleType;

// Raises the game's static events by hand and reads back what a GameEventAdapter wrote for them
// through AutoplayEvents into the fixture's `out`. In each test the log is built before the
// adapter that refers to it, and BeginLevel supplies the number the lines carry. Obstacle and
// payout events are expected in the log only once StartLevel has run, while money lines need
// BeginLevel alone. Lines() then returns the log line by line, and GetParam() decides whether
// those lines are searched as text or parsed as JSON.
class GameEventAdapterTest : public testing_support::EventLinesTest {};

TEST_P(GameEventAdapterTest, ObstacleAndPickupLinesCarryTheLevelWhatAndSide) {
    app::AutoplayEvents events(out, GetParam());
    app::GameEventAdapter adapter(events);
    adapter.BeginLevel(2);
    // Before the level starts nothing is reported.
    RunEvents::obstacleHit().Invoke({.value = 40, .malus = 2, .lateral = 2.25f});
    adapter.StartLevel(engine);
    // The side comes from the sign and size of `lateral`: -2.25 must read left, 2.5 right, and
    // 0.2, though positive, is close enough to zero to read centre.
    RunEvents::obstacleHit().Invoke({.value = 21, .malus = 2, .lateral = -2.25f});
    RunEvents::pickupTaken().Invoke({.type = Type::VIRUS, .lateral = 0.2f});
    RunEvents::pickupTaken().Invoke({.type = Type::DATA, .lateral = 2.5f});
    // Two hits were invoked, but the one before StartLevel must be missing from the count as well
    // as from the log.
    EXPECT_EQ(adapter.obstaclesHit(), 1);

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        // Searching for a substring leaves room for whatever precedes the event's name, while the
        // closing newline pins the end, so a field added after `side` would fail here.
        EXPECT_NE(lines[0].find("obstacle level=2 value=21 malus=2 side=left\n"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find("pickup level=2 type=virus side=centre\n"), std::string::npos)
            << lines[1];
        EXPECT_NE(lines[2].find("pickup level=2 type=data side=right\n"), std::string::npos)
            << lines[2];
        // The JSON checks below would throw on a text line, so the text form has to leave here.
        return;
    }
    const auto obstacle = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(obstacle["event"], "obstacle");
    EXPECT_EQ(obstacle["level"], 2);
    EXPECT_EQ(obstacle["value"], 21);
    EXPECT_EQ(obstacle["malus"], 2);
    EXPECT_EQ(obstacle["side"], "left");
    const auto pickup = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(pickup["event"], "pickup");
    EXPECT_EQ(pickup["level"], 2);
    EXPECT_EQ(pickup["type"], "data");
    EXPECT_EQ(pickup["side"], "right");
}

TEST_P(GameEventAdapterTest, MoneyLinesCarryTheAmountTheChangeAndWhetherItWasSpent) {
    app::AutoplayEvents events(out, GetParam());
    {
        // The inner scope ends the adapter's life before the last event, while `events` stays open
        // to be read.
        app::GameEventAdapter adapter(events);
        adapter.BeginLevel(3);
        game::EconomyEvents::moneyChanged().Invoke({.money = 1500, .change = 1500, .spent = false});
        // `money` is the balance after the change and `change` is signed: 1500 - 300 leaves 1200.
        game::EconomyEvents::moneyChanged().Invoke({.money = 1200, .change = -300, .spent = true});
    }
    // The event is static and outlives the adapter, so a handler left subscribed would be called
    // on a destroyed object; the count of two lines below shows that none wrote.
    game::EconomyEvents::moneyChanged().Invoke({.money = 0, .change = -1200, .spent = true});
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "nothing once the adapter is gone";
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("money level=3 money=1500 change=1500 spent=false\n"),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find("money level=3 money=1200 change=-300 spent=true\n"),
                  std::string::npos)
            << lines[1];
        return;
    }
    const auto spend = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(spend["event"], "money");
    EXPECT_EQ(spend["money"], 1200);
    EXPECT_EQ(spend["change"], -300);
    EXPECT_EQ(spend["spent"], true);
}

TEST_P(GameEventAdapterTest, TheEndingsMomentsAreLinesWorthAScreenshot) {
    using game::EndingEvents;
    app::AutoplayEvents events(out, GetParam());
    app::GameEventAdapter adapter(events);
    adapter.BeginLevel(3);
    EndingEvents::payout().Invoke({.value = 1, .boost = 1, .amount = 1});  // not started yet
    adapter.StartLevel(engine);
    EndingEvents::endingStarted().Invoke();
    EndingEvents::dogDown().Invoke();
    // The numbers agree with each other, 1234 * 1.5 = 1851, and 1.5 is exact in binary, so the
    // JSON comparison below can use plain equality.
    EndingEvents::payout().Invoke({.value = 1234, .boost = 1.5f, .amount = 1851});
    EndingEvents::collectibleDrawn().Invoke(
        {.name = "Corgi", .key = "Skin_Corgi", .startingUnit = 100, .endUnit = 900});
    EndingEvents::unboxing().Invoke();
    // Requests are expected in the order the events were raised, one for each; the payout invoked
    // before StartLevel must not have left one either, or the list would open with a second
    // "payout".
    EXPECT_EQ(events.TakeScreenshotRequests(),
              (std::vector<std::string>{"ending_start", "dog_down", "payout", "collectible",
                                        "unboxing"}));

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("ending_start level=3\n"), std::string::npos) << lines[0];
        EXPECT_NE(lines[2].find("payout level=3 value=1234 boost=1.5 amount=1851\n"),
                  std::string::npos)
            << lines[2];
        // The two adjacent literals join into one string, so the whole record must stand on a
        // single line.
        EXPECT_NE(lines[3].find("collectible level=3 name=Corgi key=Skin_Corgi starting_unit=100 "
                                "end_unit=900\n"),
                  std::string::npos)
            << lines[3];
        return;
    }
    const auto payout = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(payout["event"], "payout");
    EXPECT_EQ(payout["level"], 3);
    EXPECT_EQ(payout["value"], 1234);
    EXPECT_EQ(payout["boost"], 1.5);
    EXPECT_EQ(payout["amount"], 1851);
    const auto drawn = nlohmann::json::parse(lines[3]);
    EXPECT_EQ(drawn["name"], "Corgi");
    EXPECT_EQ(drawn["key"], "Skin_Corgi");
    EXPECT_EQ(drawn["starting_unit"], 100);
    EXPECT_EQ(drawn["end_unit"], 900);
    EXPECT_EQ(nlohmann::json::parse(lines[4])["event"], "unboxing");
}

// Runs every TEST_P above once per form; a new format needs its value here and its own branch in
// the tests, since whatever is not Text is parsed as JSON.
INSTANTIATE_TEST_SUITE_P(Forms, GameEventAdapterTest,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

}  // namespace
