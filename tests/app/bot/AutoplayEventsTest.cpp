// The autoplay event log: its text and JSON lines, counts and the level-end and screenshot
// requests the runner acts on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/bot/AutoplayEvents.h"

namespace {

using app::AutoplayEvents;

TEST(AutoplayEvents, TextLinesShowTimeKindAndFields) {
    AutoplayEvents events(nullptr, AutoplayEvents::Format::Text);
    events.SetClock(120, 2.0);
    EXPECT_EQ(
        events.Format("gate", {{"value", 25}, {"op", "x2"}, {"better", true}, {"speed", 1.5}}),
        "    2.00s  gate value=25 op=x2 better=true speed=1.5");
    // Words with spaces or quotes are quoted so a line splits cleanly on spaces.
    EXPECT_EQ(events.Format("scene_loaded", {{"scene", "Level 1"}, {"note", ""}}),
              "    2.00s  scene_loaded scene=\"Level 1\" note=\"\"");
}

TEST(AutoplayEvents, JsonLinesCarryTheSameFields) {
    AutoplayEvents events(nullptr, AutoplayEvents::Format::Json);
    events.SetClock(740, 12.3456);
    const auto j =
        nlohmann::json::parse(events.Format("payout", {{"money", 1250}, {"who", "Level \"3\""}}));
    EXPECT_EQ(j["event"], "payout");
    EXPECT_EQ(j["frame"], 740);
    EXPECT_DOUBLE_EQ(j["t"].get<double>(), 12.346);
    EXPECT_EQ(j["money"], 1250);
    EXPECT_EQ(j["who"], "Level \"3\"");
}

TEST(AutoplayEvents, CountsPrintsAndCollectsRequests) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    AutoplayEvents events(out, AutoplayEvents::Format::Text);
    events.Report("gate", {{"value", 2}}, true);
    events.Report("gate", {{"value", 4}});
    events.Report("collectible", {}, true);
    EXPECT_FALSE(events.levelEnded());
    events.EndLevel("finish", {{"value", 4}});
    EXPECT_TRUE(events.levelEnded());
    EXPECT_EQ(events.Count("gate"), 2);
    EXPECT_EQ(events.Count("level_end"), 1);
    EXPECT_EQ(events.Count("payout"), 0);
    EXPECT_EQ(events.total(), 4);
    EXPECT_EQ(events.TakeScreenshotRequests(),
              (std::vector<std::string>{"gate", "collectible", "level_end"}));
    EXPECT_TRUE(events.TakeScreenshotRequests().empty());
    events.ClearLevelEnd();
    EXPECT_FALSE(events.levelEnded());

    std::rewind(out);
    std::string printed;
    for (int c; (c = std::fgetc(out)) != EOF;) printed += static_cast<char>(c);
    std::fclose(out);
    EXPECT_NE(printed.find("gate value=2\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("level_end reason=finish value=4\n"), std::string::npos) << printed;
}

}  // namespace
