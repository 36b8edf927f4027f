// Purchases, coin flights and the shelter as the bot's log shows them: one line each, in the text
// and the JSON form; a flight of coins lands once, with its last coin, however many bursts joined
// it; and the run's totals for the summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/EconomyEventAdapter.h"
#include "app/bot/EventLinesFixture.h"
#include "game/economy/EconomyEvents.h"
#include "game/ending/EndingEvents.h"

namespace {

using game::EconomyEvents;
using game::EndingEvents;

class EconomyEventAdapterTest : public testing_support::EventLinesTest {
protected:
    // Parses the whole log written so far, so it suits just the JSON form; the tests return from
    // their text branch before calling it.
    std::vector<nlohmann::json> Json() { return testing_support::JsonLines(out); }
};

TEST_P(EconomyEventAdapterTest, APurchaseLineNamesTheUpgradeItsLevelAndTheRunsLevel) {
    app::AutoplayEvents events(out, GetParam());
    {
        app::EconomyEventAdapter adapter(events);
        adapter.BeginLevel(4);
        // The payload's texts live only during the call.
        std::string key = "UPGRADE_STARTING_UNIT", title = "Start value";
        EconomyEvents::upgradeBought().Invoke(
            {.key = key, .title = title, .level = 3, .price = 250, .money = 80});
        // Overwrites both strings in place at the same length. An adapter that had kept a view of
        // them instead of writing or copying during the call would show x's in the line checked
        // below.
        key.assign(key.size(), 'x');
        title.assign(title.size(), 'x');
        EconomyEvents::upgradeBought().Invoke(
            {.key = "MONEY_BOOST", .title = "Boost", .level = 1, .price = 70, .money = 10});
        EXPECT_EQ(adapter.purchases(), 2);
        // The sum of the prices, 250 + 70; the `money` left after a purchase plays no part in it.
        EXPECT_EQ(adapter.moneySpent(), 320);
    }
    // The adapter went with the block above, so this purchase must find no listener. The count of
    // two lines below proves it.
    EconomyEvents::upgradeBought().Invoke({.key = "K", .title = "T", .level = 1});
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "nothing once the adapter is gone";
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        // Two levels share the line: `upgrade_level` is the upgrade's own, from the payload, and
        // `level` is the run's, from `BeginLevel`. The title has a space and is quoted; the key is
        // not.
        EXPECT_NE(lines[0].find("purchase upgrade=\"Start value\" key=UPGRADE_STARTING_UNIT "
                                "upgrade_level=3 price=250 money=80 level=4\n"),
                  std::string::npos)
            << lines[0];
        return;
    }
    const auto bought = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(bought["event"], "purchase");
    EXPECT_EQ(bought["upgrade"], "Start value");
    EXPECT_EQ(bought["key"], "UPGRADE_STARTING_UNIT");
    EXPECT_EQ(bought["upgrade_level"], 3);
    EXPECT_EQ(bought["price"], 250);
    EXPECT_EQ(bought["money"], 80);
    EXPECT_EQ(bought["level"], 4);
}

TEST_P(EconomyEventAdapterTest, ShelterLinesCountItsPlacesAndEachUnlock) {
    app::AutoplayEvents events(out, GetParam());
    app::EconomyEventAdapter adapter(events);
    adapter.BeginLevel(2);
    EndingEvents::shelterFilled().Invoke({.places = 12, .assigned = 3, .owned = 3, .unlocking = 2});
    // Just the key reaches the log: the expected line goes straight from the level to `key=`, with
    // the name left out.
    EndingEvents::shelterUnlocked().Invoke({.name = "Biscuit", .key = "SKIN_BISCUIT"});
    EXPECT_EQ(adapter.shelterFills(), 1);
    EXPECT_EQ(adapter.lastShelter().unlocking, 2);
    EXPECT_EQ(adapter.shelterUnlocks(), 1);
    // A new fill starts its own count of unlocks.
    EndingEvents::shelterFilled().Invoke({.places = 12, .assigned = 3, .owned = 3, .unlocking = 0});
    // The two counters differ: fills add up over the adapter's life, while unlocks belong to the
    // latest fill and go back to 0 with it.
    EXPECT_EQ(adapter.shelterFills(), 2);
    EXPECT_EQ(adapter.shelterUnlocks(), 0);
    EXPECT_TRUE(events.screenshotRequests().empty()) << "the runner takes the shelter's picture";

    const std::vector<std::string> lines = Lines();
    // Fill, unlock, fill: the second fill is logged as well, although it unlocks nothing.
    ASSERT_EQ(lines.size(), 3u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("shelter level=2 places=12 assigned=3 owned=3 unlocking=2\n"),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find("shelter_unlocked level=2 key=SKIN_BISCUIT\n"), std::string::npos)
            << lines[1];
        return;
    }
    const auto json = Json();
    EXPECT_EQ(json[0]["event"], "shelter");
    EXPECT_EQ(json[0]["places"], 12);
    EXPECT_EQ(json[0]["assigned"], 3);
    EXPECT_EQ(json[0]["owned"], 3);
    EXPECT_EQ(json[0]["unlocking"], 2);
    EXPECT_EQ(json[1]["event"], "shelter_unlocked");
    EXPECT_EQ(json[1]["key"], "SKIN_BISCUIT");
    EXPECT_EQ(json[1]["level"], 2);
}

// Runs each TEST_P above twice, once a form, which is why their bodies branch on `GetParam()`.
INSTANTIATE_TEST_SUITE_P(Forms, EconomyEventAdapterTest,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

// One step of a coin flight: a burst thrown (`throws`) or a coin arriving.
struct CoinStep {
    bool throws;
    // `count` has two meanings: for an arriving coin it is the money that coin brings, and
    // `amount` stays 0. So `{false, 10, 0, 20}` is a coin worth 10 after which 20 is shown.
    int count, amount;  // a burst's coins and money, or an arriving coin's share
    float shown = 0;    // an arriving coin's money shown after it
};

class CoinFlights : public testing_support::EngineTest {
protected:
    std::FILE* out = nullptr;

    // A new empty log in `out`, the last one closed.
    std::FILE* NewLog() {
        if (out) std::fclose(out);
        out = std::tmpfile();
        return out;
    }
    // `out` stays null in a test that opened no log, hence the check before closing.
    void TearDown() override {
        EngineTest::TearDown();
        if (out) std::fclose(out);
    }
};

TEST_F(CoinFlights, AFlightLandsWithItsLastCoinWhateverBurstsJoinedIt) {
    struct Case {
        const char* name;
        std::vector<CoinStep> steps;
        // The coins_landed lines: coins, amount, money shown.
        std::vector<std::vector<double>> landed;
        int firstArrivals;
    };
    // In the overlapping case, 2 are thrown and 1 arrives, leaving 1 in flight; 2 more make 3, and
    // three arrivals bring it to 0. That gives one line of 4 coins and 10 + 10 + 4 + 4 = 28 money.
    // In the two flights the count reaches 0 between the bursts, so there are two lines.
    const Case cases[] = {
        {"one burst",
         {{true, 3, 30}, {false, 10, 0, 10}, {false, 10, 0, 20}, {false, 10, 0, 30}},
         {{3, 30, 30}},
         1},
        // A second burst thrown while the first flies lands with it.
        {"overlapping bursts",
         {{true, 2, 20},
          {false, 10, 0, 10},
          {true, 2, 8},
          {false, 10, 0, 20},
          {false, 4, 0, 24},
          {false, 4, 0, 28}},
         {{4, 28, 28}},
         1},
        {"two flights",
         {{true, 1, 5}, {false, 5, 0, 5}, {true, 1, 7}, {false, 7, 0, 12}},
         {{1, 5, 5}, {1, 7, 12}},
         2},
        // An empty pool throws nothing that could land.
        {"empty burst", {{true, 0, 50}}, {}, 0},
        // Its burst was thrown before the level began.
        {"a coin nobody saw thrown", {{false, 6, 0, 6}}, {{1, 6, 6}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::AutoplayEvents events(NewLog(), app::AutoplayEvents::Format::Json);
        app::EconomyEventAdapter adapter(events);
        adapter.BeginLevel(1);
        int thrown = 0, arrived = 0, firstArrivals = 0;
        for (const CoinStep& step : c.steps) {
            if (step.throws) {
                EconomyEvents::coinsThrown().Invoke(
                    {.count = step.count, .amount = step.amount, .requested = step.count});
                thrown += step.count;
            } else {
                // The coin's share goes into the payload's `amount`, although the step keeps it in
                // `count`.
                EconomyEvents::coinArrived().Invoke(
                    {.amount = step.count, .visualMoney = step.shown});
                ++arrived;
            }
            // Asked after each step, throws included. The answer is true once a flight, at its
            // first coin, so a burst joining a flight under way must not bring a second one.
            firstArrivals += adapter.TakeFirstCoinArrival() ? 1 : 0;
        }
        std::vector<std::vector<double>> landed;
        for (const nlohmann::json& line : testing_support::JsonLines(out))
            if (line["event"] == "coins_landed")
                landed.push_back({line["count"].get<double>(), line["amount"].get<double>(),
                                  line["money_shown"].get<double>()});
        // Exact comparison of doubles is fine here, because the cases use whole numbers.
        EXPECT_EQ(landed, c.landed);
        EXPECT_EQ(firstArrivals, c.firstArrivals);
        EXPECT_EQ(adapter.coinsThrown(), thrown);
        EXPECT_EQ(adapter.coinsLanded(), arrived);
        // Zero also for the coin whose throw was not seen: its arrival must not take the count
        // down to -1, which would spoil the next flight.
        EXPECT_EQ(adapter.coinsInFlight(), 0);
        // Counts bursts, not coins: the empty burst still writes its `coins` line, though it lands
        // nothing.
        EXPECT_EQ(events.Count("coins"),
                  static_cast<int>(std::count_if(c.steps.begin(), c.steps.end(),
                                                 [](const CoinStep& s) { return s.throws; })));
    }
}

// Coins flying when their scene went never land; the next level's flight is its own.
TEST_F(CoinFlights, ALevelBegunForgetsTheCoinsItsSceneTookAway) {
    app::AutoplayEvents events(NewLog(), app::AutoplayEvents::Format::Json);
    app::EconomyEventAdapter adapter(events);
    adapter.BeginLevel(1);
    // Eight coins were asked for and five flew. The flight is counted from `count`, so one arrival
    // leaves 5 - 1 = 4, not 7.
    EconomyEvents::coinsThrown().Invoke({.count = 5, .amount = 50, .requested = 8});
    EconomyEvents::coinArrived().Invoke({.amount = 10, .visualMoney = 10});
    EXPECT_TRUE(adapter.TakeFirstCoinArrival());
    EXPECT_FALSE(adapter.TakeFirstCoinArrival()) << "taken once";
    EXPECT_EQ(adapter.coinsInFlight(), 4);
    // Drops the 4 coins still out. If they stayed, the next burst would make 5 and its single
    // arrival would leave 4, so the new flight would not be reported as landed.
    adapter.BeginLevel(2);
    EXPECT_EQ(adapter.coinsInFlight(), 0);
    EconomyEvents::coinsThrown().Invoke({.count = 1, .amount = 9, .requested = 1});
    EconomyEvents::coinArrived().Invoke({.amount = 9, .visualMoney = 19});
    EXPECT_TRUE(adapter.TakeFirstCoinArrival());

    const auto lines = testing_support::JsonLines(out);
    // Two bursts and one landing; the first level's flight was cut short and has no landing line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "coins");
    EXPECT_EQ(lines[0]["count"], 5);
    EXPECT_EQ(lines[0]["amount"], 50);
    EXPECT_EQ(lines[0]["requested"], 8);
    EXPECT_EQ(lines[2]["event"], "coins_landed");
    EXPECT_EQ(lines[2]["level"], 2);
    EXPECT_EQ(lines[2]["count"], 1) << "the lost coins are not the new flight's";
    EXPECT_EQ(lines[2]["amount"], 9);
    EXPECT_EQ(lines[2]["money_shown"], 19.0);
    // The run's totals outlive `BeginLevel`: 5 + 1 thrown, 1 + 1 arrived. The four lost coins stay
    // in the thrown total and do not count as landed.
    EXPECT_EQ(adapter.coinsThrown(), 6);
    EXPECT_EQ(adapter.coinsLanded(), 2);
}

}  // namespace
