// "Every nth level": run at the end of a level, once the number has moved on, it fires on every
// positive multiple of its interval and never with an interval of 0 or less.
#include "game/levels/EveryNthLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Errors.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/framework/IntScriptableData.h"
#include "game/levels/RecordingKit.h"

namespace {

using EveryNthLevelTest = testing_support::DataBankTest;

TEST_F(EveryNthLevelTest, FiresOnPositiveMultiplesOfTheInterval) {
    auto& levelID = MakeAsset<game::IntScriptableData>("LevelID");
    auto& every = Create("EveryOther").AddComponent<game::EveryNthLevel>();
    // The asset is shared by pointer, so each SetValue below is what the next Check reads.
    every.levelID = &levelID;
    int reached = 0;
    every.onReached.AddListener([&] { ++reached; });
    struct Case {
        int finished, interval;
        bool fires;
    };
    // 0 is a multiple of 2 by remainder but does not fire, since no level has been finished. 4 %
    // -2 is also 0 in C++, so the sign of the interval has to be tested and not just the
    // remainder. An interval of 0 must be turned away before any division.
    for (const Case& c : {Case{0, 2, false}, Case{1, 2, false}, Case{2, 2, true}, Case{3, 2, false},
                          Case{4, 2, true}, Case{3, 1, true}, Case{9, 3, true}, Case{2, 0, false},
                          Case{4, -2, false}}) {
        SCOPED_TRACE(testing::Message() << c.finished << " of " << c.interval);
        levelID.SetValue(c.finished);
        every.interval = c.interval;
        reached = 0;
        every.Check();
        // Exactly once per Check, not merely at least once.
        EXPECT_EQ(reached, c.fires ? 1 : 0);
    }
}

// The missing number is reported by throwing before any listener runs, rather than being taken as
// level 0.
TEST_F(EveryNthLevelTest, WithoutALevelNumberItIsANullReference) {
    auto& every = Create("EveryOther").AddComponent<game::EveryNthLevel>();
    int reached = 0;
    every.onReached.AddListener([&] { ++reached; });
    EXPECT_THROW(every.Check(), engine::NullReferenceError);
    EXPECT_EQ(reached, 0);
}

// The wiring the game scene is meant to get: an interstitial after every second level, asked
// for through the scene's AdsRequest, since the manager that lives is an earlier load's.
constexpr const char* kAssets = R"({"assets": [{"type": "IntScriptableData", "name": "LevelID"}]})";
// The interval is left out, so the default applies, and the result below, levels 2 and 4, shows it
// is 2. The spacing of 0.5 s is shorter than the 1 s stepped between levels, so it never hides an
// advert. "ref" points to the "id" of the AdsRequest on the same object.
constexpr const char* kScene = R"({"scene": "Game", "objects": [
  {"name": "Ads", "components": [{"type": "AdsManager",
     "fields": {"minTimeBetweenInterstitials": 0.5}}]},
  {"name": "LevelEnd", "components": [{"type": "AdsRequest", "id": "ads"},
    {"type": "EveryNthLevel", "fields": {"levelID": {"asset": "LevelID"},
       "onReached": [{"target": {"ref": "ads"}, "op": "TryShowInterstitial",
                      "arg": "level_end"}]}}]}]})";
// Only levelID is missing here, so the load can fail for no other reason in this component.
constexpr const char* kMissingLevel = R"({"scene": "Broken", "objects": [
  {"name": "LevelEnd", "components": [{"type": "EveryNthLevel", "fields": {"interval": 3}}]}]})";

TEST_F(EveryNthLevelTest, WiredToTheAdvertsItShowsAnInterstitialEverySecondLevelAcrossReloads) {
    testing_support::RecordingKit kit;
    engine::AssetLibrary library;
    // Logging is off because the last load is meant to fail; the problems are read through
    // AllProblems instead.
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};
    ASSERT_TRUE(loader.Load({{"assets.json", kAssets}, {"game.json", kScene}}))
        << testing_support::AllProblems(loader);
    engine.SetBuildList({*loader.FindScene("Game")});
    engine.Boot(0);
    // Fetched once: the number belongs to the library and not to the scene, so it lasts through
    // the reloads.
    auto* levelID = library.Find<game::IntScriptableData>("LevelID");
    ASSERT_NE(levelID, nullptr);

    std::vector<std::string> shownAfter;
    for (int finished = 1; finished <= 4; ++finished) {
        SCOPED_TRACE(finished);
        // Set before Check, as in the game, where the number has already moved on when the level
        // ends.
        levelID->SetValue(finished);
        const size_t before = kit.Calls("ShowInterstitial").size();
        // Looked up again on each pass, because the reload below replaces the scene's objects.
        engine::Require(engine.FindObjectOfType<game::EveryNthLevel>(), "EveryNthLevel").Check();
        // Comparing counts ties each advert to the level that caused it; the total alone would not
        // tell 2 and 4 from 1 and 3.
        if (kit.Calls("ShowInterstitial").size() > before)
            shownAfter.push_back(std::to_string(finished));
        StepSeconds(1);
        engine.LoadScene(0);  // the won level reloads the scene, which builds the next one
        Step();
    }
    EXPECT_EQ(shownAfter, (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(kit.Calls("ShowInterstitial"),
              (std::vector<std::string>(2, "ShowInterstitial level_end")));

    EXPECT_FALSE(loader.Load({{"broken.json", kMissingLevel}}));
    // The problem names the component and the field, so content authors can find the gap at load
    // time instead of meeting the null reference at the end of a level.
    EXPECT_NE(testing_support::AllProblems(loader).find("EveryNthLevel.levelID"), std::string::npos)
        << testing_support::AllProblems(loader);
}

}  // namespace
