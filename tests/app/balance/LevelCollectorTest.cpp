// A balance row is read from the run's own reports through the event log's observer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/balance/LevelCollector.h"
#include "app/bot/AutoplayEvents.h"

namespace {

using app::AutoplayEvents;
using app::LevelCollector;

// Plays a scripted run of two levels into AutoplayEvents, with a LevelCollector attached as its
// observer, and checks the rows that come out. Time is set by hand, so each row's length can be
// worked out from the script. A level_start closes the open row and begins the next, and Finish
// closes the last one. Counts and the collectible start afresh in each row, while money, stage and
// upgrade levels carry over.
TEST(LevelCollector, ARowTakesEverythingFromItsStartToTheNext) {
    AutoplayEvents events(nullptr);
    LevelCollector collector(1, 2, {"Upgrade_A", "Upgrade_B"});
    events.SetObserver(&collector);
    const auto at = [&](double seconds) { events.SetClock(0, seconds); };
    // Money shown before the first level is carried into it.
    events.Report("money", {{"level", 0}, {"money", 50}, {"change", 50}, {"spent", false}});
    at(1);
    events.Report("level_start", {{"level", 1}, {"scene", "Level 1"}});
    // The purchase comes before the race, yet it belongs to level 1 because that level has already
    // started.
    events.Report("purchase", {{"upgrade", "B"},
                               {"key", "Upgrade_B"},
                               {"upgrade_level", 1},
                               {"price", 40},
                               {"money", 10},
                               {"level", 1}});
    events.Report("race_start", {{"level", 1}, {"value", 5}});
    events.Report("stage", {{"level", 1}, {"index", 0}, {"from", -1}});
    events.Report("gate", {{"level", 1}, {"op", "add"}, {"value", 15}});
    events.Report("gate", {{"level", 1}, {"op", "multiply"}, {"value", 30}});
    events.Report("obstacle", {{"level", 1}, {"value", 27}});
    // The row keeps the last stage reported, so index 2 replaces the 0 above.
    events.Report("stage", {{"level", 1}, {"index", 2}, {"from", 0}});
    events.EndLevel("win", {{"level", 1}, {"gates", 2}, {"value", 27}});
    events.Report("payout", {{"level", 1}, {"value", 27}, {"amount", 270}});
    events.Report("collectible", {{"level", 1}, {"key", "Skin_A"}});
    events.Report("answer", {{"choice", "keep"}, {"button", "Keep"}, {"key", "Skin_A"}});
    // The 10 left after the purchase plus the payout of 270 makes 280.
    events.Report("money", {{"level", 1}, {"money", 280}, {"change", 270}, {"spent", false}});
    at(31.5);
    events.Report("level_start", {{"level", 2}, {"scene", "Level 2"}});
    events.Report("race_start", {{"level", 2}, {"value", 5}});
    events.EndLevel("fail", {{"level", 2}, {"gates", 0}, {"value", 0}});
    at(40);
    collector.Finish(events.seconds());
    events.SetObserver(nullptr);
    // Sent after the observer is removed, so it must not open a third row.
    events.Report("level_start", {{"level", 3}});

    const std::vector<app::LevelRow>& rows = collector.rows();
    ASSERT_EQ(rows.size(), 2u);
    const app::LevelRow& first = rows[0];
    EXPECT_EQ(first.player, 1);
    EXPECT_EQ(first.seed, 2u);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.startingValue, 5);
    EXPECT_EQ(first.gates, 2);
    EXPECT_EQ(first.obstacles, 1);
    EXPECT_EQ(first.finalValue, 27);
    EXPECT_EQ(first.stage, 2);
    EXPECT_EQ(first.payout, 270);
    EXPECT_EQ(first.money, 280);
    EXPECT_EQ(first.upgradesBought, 1);
    // In the order of the keys given to the collector: Upgrade_A was never bought, Upgrade_B once.
    EXPECT_EQ(first.upgradeLevels, (std::vector<int>{0, 1}));
    EXPECT_EQ(first.collectible, "Skin_A");
    EXPECT_EQ(first.answer, "keep");
    // From the start at 1 to the next level's start at 31.5, so time after level_end counts too.
    EXPECT_DOUBLE_EQ(first.gameSeconds, 30.5);
    EXPECT_EQ(first.result, "win");
    const app::LevelRow& second = rows[1];
    EXPECT_EQ(second.level, 2);
    EXPECT_EQ(second.gates, 0);
    // Level 2 reports no money and no stage, so both values are those level 1 ended with.
    EXPECT_EQ(second.money, 280);
    EXPECT_EQ(second.stage, 2);
    EXPECT_EQ(second.upgradeLevels, (std::vector<int>{0, 1}));
    EXPECT_EQ(second.collectible, "");
    EXPECT_EQ(second.result, "fail");
    // From 31.5 to the 40 passed to Finish.
    EXPECT_DOUBLE_EQ(second.gameSeconds, 8.5);
}

}  // namespace
