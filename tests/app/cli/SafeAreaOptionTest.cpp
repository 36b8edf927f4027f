// --safe-area TOP,BOTTOM: the notch and home bar cuts of play, autoplay and screenshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/CommandLine.h"

namespace {

// Feeds argument lists to the command line parser and checks the outcome: on success the options
// are set, on refusal they are absent and the error text says why. Both tests go through this one
// helper.
app::ParseResult Parse(std::vector<std::string> args) {
    return app::ParseCommandLine(args);
}

TEST(SafeAreaOption, PlayAutoplayAndScreenshotTakeTheCuts) {
    const std::vector<std::vector<std::string>> commands = {
        {"play"}, {"autoplay"}, {"screenshot", "--out", "x.png"}};
    // Each round works on its own copy of the list, so the flag appended below reaches no other
    // command.
    for (std::vector<std::string> args : commands) {
        const app::ParseResult none = Parse(args);
        ASSERT_TRUE(none.options) << none.error;
        EXPECT_EQ(none.options->safeAreaTop, 0) << args[0];
        EXPECT_EQ(none.options->safeAreaBottom, 0) << args[0];
        args.insert(args.end(), {"--safe-area", "90,60"});
        const app::ParseResult cut = Parse(args);
        ASSERT_TRUE(cut.options) << cut.error;
        EXPECT_EQ(cut.options->safeAreaTop, 90) << args[0];
        EXPECT_EQ(cut.options->safeAreaBottom, 60) << args[0];
    }
    EXPECT_FALSE(Parse({"check-content", "--safe-area", "1,1"}).options);
}

TEST(SafeAreaOption, AnythingButTwoPixelCountsIsRefusedWithTheForm) {
    // 4097,0 has the right form and is still refused, so a range applies on top of the syntax. The
    // empty value gets the form message too, not the one for a missing value.
    for (const char* bad : {"90", "90,", ",60", "90,60,10", "-1,0", "0,-1", "a,b", "4097,0",
                            "90;60", " 90,60", "90,60px", ""}) {
        const app::ParseResult r = Parse({"play", "--safe-area", bad});
        EXPECT_FALSE(r.options) << "'" << bad << "' was taken";
        EXPECT_NE(r.error.find("--safe-area takes TOP,BOTTOM"), std::string::npos)
            << "'" << bad << "': " << r.error;
    }
    EXPECT_NE(Parse({"play", "--safe-area"}).error.find("--safe-area needs a value"),
              std::string::npos);
}

}  // namespace
