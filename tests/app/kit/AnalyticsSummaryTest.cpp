// Summing up the stand-in kit's analytics file: the counts, and the lines it skips.
#include <gtest/gtest.h>

#include <sstream>

#include "app/kit/AnalyticsSummary.h"

namespace {

// Feeds analytics text, one JSON object a line, to SummariseAnalytics from memory streams and
// checks the totals, the skip list and the printed report. Every line raises the line count; a
// line that isn't blank then becomes either an event or a skipped entry with its number and
// reason. The tests go from a full log, through blank lines and text that is no log at all, to an
// empty stream.
TEST(AnalyticsSummary, CountsEachCallAndSkipsACutOffLastLine) {
    std::istringstream in(
        R"({"time":"t","event":"SessionStarted","args":{}}
{"time":"t","event":"LevelStarted","args":{"level":0}}
{"time":"t","event":"GameplayStarted","args":{}}
{"time":"t","event":"ShowInterstitial","args":{"placement":"level_end"}}
{"time":"t","event":"AdvertClosed","args":{"kind":"interstitial","placement":"level_end"}}
{"time":"t","event":"TrackDesignEvent","args":{"name":"SellSkinOnFirstView","value":1.0}}
{"time":"t","event":"LevelCompleted","args":{}}
[1, 2]
{"time":"t","args":{}}
{"time":"t","event":"SessionStarted","args":{}}
{"time":"t","event":"MainMenuLoaded","args":{}}
{"time":"t","event":"LevelStarted","args":{"level":1}}
{"time":"t","event":"ShowRewardedVideoAd","args":{"placement":"bonus"}}
{"time":"t","event":"ShowInterstitial","args":{"placement":"level_end"}}
{"time":"t","event":"TrackDesignEvent","args":{"name":"SellSkinOnFirstView","value":1.0}}
{"time":"t","event":"TrackDesignEvent","args":{"name":"Other","value":0.0}}
{"time":"t","event":"LoadBanner","args":{"color":"#FFFFFFFF"}}
{"time":"t","event":"ShowBanner","args":{}}
{"time":"t","event":"LevelFailed","args":{}}
{"time":"t","event":"LevelSta)");
    const app::AnalyticsSummary s = app::SummariseAnalytics(in);
    EXPECT_EQ(s.lines, 20);
    EXPECT_EQ(s.sessions, 2);
    EXPECT_EQ(s.levelsStarted, 2);
    EXPECT_EQ(s.levelsCompleted, 1);
    EXPECT_EQ(s.levelsFailed, 1);
    EXPECT_EQ(s.gameplayStarted, 1);
    EXPECT_EQ(s.mainMenuLoaded, 1);
    EXPECT_EQ(s.bannersShown, 1);
    // Keyed by name alone: the value plays no part, so Other counts once although its value is
    // 0.0.
    EXPECT_EQ(s.designEvents,
              (std::map<std::string, int>{{"Other", 1}, {"SellSkinOnFirstView", 2}}));
    const std::map<std::pair<std::string, std::string>, int> adverts = {
        {{"interstitial", "level_end"}, 2}, {{"rewarded", "bonus"}, 1}};
    EXPECT_EQ(s.advertsShown, adverts);
    // Asserted, because the entries are indexed below. Their line numbers start at 1.
    ASSERT_EQ(s.skipped.size(), 3u);
    EXPECT_EQ(s.skipped[0].line, 8);
    EXPECT_EQ(s.skipped[0].reason, "not a JSON object");
    EXPECT_EQ(s.skipped[1].line, 9);
    EXPECT_EQ(s.skipped[1].reason, "no \"event\"");
    EXPECT_EQ(s.skipped[2].line, 20);
    EXPECT_EQ(s.skipped[2].reason, "not a JSON object");
    // 20 lines less the 3 skipped. Calls without a total of their own, such as LoadBanner and
    // AdvertClosed, are in here too.
    EXPECT_EQ(s.events, 17);

    // The design event and advert headings carry the sums of the rows under them, 1 + 2 and 2 + 1,
    // and the rows follow the maps' key order.
    EXPECT_EQ(app::FormatAnalyticsSummary(s, "a.jsonl"),
              "analytics: a.jsonl\n"
              "  sessions                                    2\n"
              "  levels started                              2\n"
              "  levels completed                            1\n"
              "  levels failed                               1\n"
              "  gameplay started                            1\n"
              "  main menu loaded                            1\n"
              "  design events                               3\n"
              "    Other                                     1\n"
              "    SellSkinOnFirstView                       2\n"
              "  adverts shown                               3\n"
              "    interstitial level_end                    2\n"
              "    rewarded bonus                            1\n"
              "  banners shown                               1\n"
              "  lines skipped                               3\n");
}

TEST(AnalyticsSummary, BlankLinesArePassedOverAndAFileOfNoEventsHasNone) {
    struct Case {
        const char* text;
        int lines, events;
        size_t skipped;
    };
    // The first text has four lines: an empty one, spaces with a carriage return, the event and a
    // tab. The newline at its end starts no fifth line, and blank lines are not reported as
    // skipped.
    const Case cases[] = {
        {"\n  \r\n{\"event\":\"LevelFailed\"}\n\t\n", 4, 1, 0},
        {"SQLite format 3\x01\x02\nmore\n", 2, 0, 2},
        {"{\"time\":\"t\"}\n[]\n", 2, 0, 2},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        const app::AnalyticsSummary s = app::SummariseAnalytics(in);
        EXPECT_EQ(s.lines, c.lines) << c.text;
        EXPECT_EQ(s.events, c.events) << c.text;
        EXPECT_EQ(s.skipped.size(), c.skipped) << c.text;
    }
}

TEST(AnalyticsSummary, AnEmptyFileCountsNothing) {
    std::istringstream in("");
    const app::AnalyticsSummary s = app::SummariseAnalytics(in);
    EXPECT_EQ(s.lines, 0);
    EXPECT_EQ(s.sessions, 0);
    EXPECT_TRUE(s.skipped.empty());
}

}  // namespace
