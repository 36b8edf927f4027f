// The kit's analytics lines in the autoplay log, in both its forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EventLinesFixture.h"
#include "app/bot/KitEventAdapter.h"
#include "app/kit/TestPublisherKit.h"

namespace {

// Calls a TestPublisherKit directly and checks the analytics lines a KitEventAdapter passes on to
// AutoplayEvents. The adapter lives in an inner scope, so one call can be made after it is gone
// and must leave no line. The remaining lines are compared call by call, in the form GetParam()
// selects.
class KitEventAdapterTest : public testing_support::EventLinesTest {};

TEST_P(KitEventAdapterTest, EachAnalyticsLineIsReportedWithItsCallAndArgs) {
    app::AutoplayEvents events(out, GetParam());
    app::TestPublisherKit kit(app::KitSettings{});
    {
        app::KitEventAdapter adapter(events, kit);
        kit.LevelStarted(4);
        // The quotes inside the name test escaping: the text form must put a backslash before
        // each, and parsing the JSON form must give the name back unchanged.
        kit.TrackDesignEvent("SellSkinOnFirstView:dog \"7\"", 1);
        // Four channels at 1 must come out as #FFFFFFFF, each full channel written as FF.
        kit.LoadBanner({1, 1, 1, 1}, {});
    }
    kit.LevelCompleted();  // after the adapter went: not reported
    std::vector<std::string> lines = Lines();
    // The session's start, then the three calls (the banner loaded at once, not shown).
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(events.Count("analytics"), 4);
    EXPECT_NE(lines[0].find("SessionStarted"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("always"), std::string::npos) << "its args: " << lines[0];
    // Dropping the session's line, which no call in this test asked for, leaves indexes 0 to 2
    // matching the three calls in order.
    lines.erase(lines.begin());
    if (GetParam() == app::AutoplayEvents::Format::Json) {
        const nlohmann::json started = nlohmann::json::parse(lines[0]);
        EXPECT_EQ(started["event"], "analytics");
        EXPECT_EQ(started["call"], "LevelStarted");
        EXPECT_EQ(started["level"], 4);
        const nlohmann::json design = nlohmann::json::parse(lines[1]);
        EXPECT_EQ(design["call"], "TrackDesignEvent");
        EXPECT_EQ(design["name"], "SellSkinOnFirstView:dog \"7\"");
        EXPECT_EQ(design["value"], 1.0);
        EXPECT_EQ(nlohmann::json::parse(lines[2])["color"], "#FFFFFFFF");
    } else {
        EXPECT_NE(lines[0].find("analytics call=LevelStarted level=4"), std::string::npos)
            << lines[0];
        // With the C++ escapes undone, the log is expected to hold name="SellSkinOnFirstView:dog
        // \"7\"" followed by value=1.
        EXPECT_NE(lines[1].find(
                      "call=TrackDesignEvent name=\"SellSkinOnFirstView:dog \\\"7\\\"\" value=1"),
                  std::string::npos)
            << lines[1];
        EXPECT_NE(lines[2].find("call=LoadBanner color=#FFFFFFFF"), std::string::npos) << lines[2];
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, KitEventAdapterTest,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

}  // namespace
