// The autoplay event log: its text and JSON lines, counts and the level-end and screenshot
// requests the runner acts on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/bot/AutoplayEvents.h"

namespace {

using app::AutoplayEvents;

// Format returns the line as a string, so a null stream is enough here. The text form pads the
// time to a fixed width with two decimals and leaves out the frame number: 120 is set but appears
// in neither line.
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
    // Parsing rather than comparing text leaves spacing and key order free here, and a malformed
    // line throws, which fails the test.
    const auto j =
        nlohmann::json::parse(events.Format("payout", {{"money", 1250}, {"who", "Level \"3\""}}));
    EXPECT_EQ(j["event"], "payout");
    EXPECT_EQ(j["frame"], 740);
    // The time is rounded to three decimals, so 12.3456 is read back as 12.346.
    EXPECT_DOUBLE_EQ(j["t"].get<double>(), 12.346);
    EXPECT_EQ(j["money"], 1250);
    EXPECT_EQ(j["who"], "Level \"3\"");
}

// The JSON lines were nlohmann::json's dump; the log writes them itself, byte for byte the same.
TEST(AutoplayEvents, JsonNumbersAndLinesAreNlohmannsBytes) {
    // The list covers both signs of zero, values around the switch between plain and exponent
    // notation, numbers with no short decimal form such as 1.0 / 3, and the smallest and largest
    // positive doubles.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             12.34,
                             0.1,
                             1.0 / 3,
                             1e-4,
                             1e-5,
                             1.5e-7,
                             123456,
                             1e15,
                             1e16,
                             1.2345e16,
                             -2.5e-9,
                             7e21,
                             1e100,
                             5e-324,
                             1.7976931348623157e308,
                             104.767,
                             0.00123,
                             1234.5f,
                             3e15,
                             999999999999999.9};
    for (const double v : values) {
        // AppendJsonNumber adds to the string it is given, so each value needs a fresh one.
        std::string mine;
        AutoplayEvents::AppendJsonNumber(mine, v);
        EXPECT_EQ(mine, nlohmann::json(v).dump()) << v;
    }
    // nlohmann's Grisu2 misses the shortest digits for a few values; the log's are the shortest,
    // and read back as the same double.
    std::string shortest;
    AutoplayEvents::AppendJsonNumber(shortest, 7e22);
    EXPECT_EQ(shortest, "7e+22");
    EXPECT_EQ(nlohmann::json::parse(shortest).get<double>(), 7e22);
    // JSON has no spelling for NaN or the infinities, so they become null.
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        std::string mine;
        AutoplayEvents::AppendJsonNumber(mine, v);
        EXPECT_EQ(mine, "null");
    }

    AutoplayEvents events(nullptr, AutoplayEvents::Format::Json);
    events.SetClock(741, 12.3456);
    const std::string odd = "tab\t \"q\" back\\slash \x01\x1f\b\f\r\n end";
    // The ordered type keeps insertion order, where plain json would sort the keys; the byte
    // comparison therefore relies on filling it as the log writes: t, frame, event, then the
    // fields as passed.
    nlohmann::ordered_json j;
    j["t"] = 12.346;
    j["frame"] = 741;
    j["event"] = "gate";
    j["on"] = false;
    j["value"] = -25;
    j["speed"] = 1.5;
    // A float field is widened before printing, so it shows the float's real value, about
    // 123.456001, and not 123.456.
    j["length"] = static_cast<double>(123.456f);
    j["who"] = odd;
    EXPECT_EQ(
        events.Format(
            "gate",
            {{"on", false}, {"value", -25}, {"speed", 1.5}, {"length", 123.456f}, {"who", odd}}),
        j.dump());
}

TEST(AutoplayEvents, CountsPrintsAndCollectsRequests) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    AutoplayEvents events(out, AutoplayEvents::Format::Text);
    // The last argument asks for a screenshot; the second gate leaves it out, so "gate" is
    // requested once though counted twice.
    events.Report("gate", {{"value", 2}}, true);
    events.Report("gate", {{"value", 4}});
    events.Report("collectible", {}, true);
    EXPECT_FALSE(events.levelEnded());
    // Ending the level also reports a level_end event with a screenshot request, which brings the
    // total to four: two gates, one collectible, one level_end.
    events.EndLevel("finish", {{"value", 4}});
    EXPECT_TRUE(events.levelEnded());
    EXPECT_EQ(events.Count("gate"), 2);
    EXPECT_EQ(events.Count("level_end"), 1);
    EXPECT_EQ(events.Count("payout"), 0);
    EXPECT_EQ(events.total(), 4);
    EXPECT_EQ(events.TakeScreenshotRequests(),
              (std::vector<std::string>{"gate", "collectible", "level_end"}));
    // Taking the requests empties the list, so none is handed out twice.
    EXPECT_TRUE(events.TakeScreenshotRequests().empty());
    events.ClearLevelEnd();
    EXPECT_FALSE(events.levelEnded());

    // The stream was just written to, and C requires a repositioning before reading from it.
    std::rewind(out);
    std::string printed;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(out)) != EOF;) printed += static_cast<char>(c);
    std::fclose(out);
    // The search starts at the kind, past the time prefix, and the newline proves that no further
    // field follows.
    EXPECT_NE(printed.find("gate value=2\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("level_end reason=finish value=4\n"), std::string::npos) << printed;
}

}  // namespace
