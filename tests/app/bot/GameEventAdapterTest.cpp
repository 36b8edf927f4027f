// The game's obstacle and pickup moments as the bot's log shows them: one line each, in the text
// and the JSON form, with the level, what happened and the side of the track.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/GameEventAdapter.h"
#include "game/economy/EconomyEvents.h"
#include "game/levels/GameAnalytics.h"
#include "game/run/RunEvents.h"

namespace {

using game::RunEvents;
using Type = game::DataCollectible::CollectibleType;

class GameEventAdapterTest : public testing_support::EngineTest,
                             public testing::WithParamInterface<enum app::AutoplayEvents::Format> {
protected:
    std::FILE* out = std::tmpfile();

    void TearDown() override {
        EngineTest::TearDown();
        std::fclose(out);
    }
    std::vector<std::string> Lines() {
        std::fflush(out);
        std::rewind(out);
        std::vector<std::string> lines;
        char line[512];
        while (std::fgets(line, sizeof line, out)) lines.emplace_back(line);
        return lines;
    }
};

TEST_P(GameEventAdapterTest, ObstacleAndPickupLinesCarryTheLevelWhatAndSide) {
    app::AutoplayEvents events(out, GetParam());
    app::GameEventAdapter adapter(events);
    adapter.BeginLevel(2);
    // Before the level starts nothing is reported.
    RunEvents::obstacleHit().Invoke({.value = 40, .malus = 2, .lateral = 2.25f});
    adapter.StartLevel(engine);
    RunEvents::obstacleHit().Invoke({.value = 21, .malus = 2, .lateral = -2.25f});
    RunEvents::pickupTaken().Invoke({.type = Type::VIRUS, .lateral = 0.2f});
    RunEvents::pickupTaken().Invoke({.type = Type::DATA, .lateral = 2.5f});
    EXPECT_EQ(adapter.obstaclesHit(), 1);

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("obstacle level=2 value=21 malus=2 side=left\n"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[1].find("pickup level=2 type=virus side=centre\n"), std::string::npos)
            << lines[1];
        EXPECT_NE(lines[2].find("pickup level=2 type=data side=right\n"), std::string::npos)
            << lines[2];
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

TEST_P(GameEventAdapterTest, DesignEventLineCarriesTheLevelNameAndValue) {
    app::AutoplayEvents events(out, GetParam());
    {
        app::GameEventAdapter adapter(events);
        adapter.BeginLevel(3);
        adapter.StartLevel(engine);
        game::GameAnalytics::TrackDesignEvent("SellSkinOnFirstView", 1);
    }
    // Gone with the adapter.
    game::GameAnalytics::TrackDesignEvent("SellSkinOnFirstView", 1);

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    if (GetParam() == app::AutoplayEvents::Format::Text) {
        EXPECT_NE(lines[0].find("design level=3 name=SellSkinOnFirstView value=1"),
                  std::string::npos)
            << lines[0];
        return;
    }
    const auto design = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(design["event"], "design");
    EXPECT_EQ(design["level"], 3);
    EXPECT_EQ(design["name"], "SellSkinOnFirstView");
    EXPECT_EQ(design["value"], 1.0);
}

TEST_P(GameEventAdapterTest, MoneyLinesCarryTheAmountTheChangeAndWhetherItWasSpent) {
    app::AutoplayEvents events(out, GetParam());
    {
        app::GameEventAdapter adapter(events);
        adapter.BeginLevel(3);
        game::EconomyEvents::moneyChanged().Invoke({.money = 1500, .change = 1500, .spent = false});
        game::EconomyEvents::moneyChanged().Invoke({.money = 1200, .change = -300, .spent = true});
    }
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

INSTANTIATE_TEST_SUITE_P(Forms, GameEventAdapterTest,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

}  // namespace
