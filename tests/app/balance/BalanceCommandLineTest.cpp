// The balance command's options and autoplay's --skill, as the command line reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/CommandLine.h"

namespace {

// Hands argument lists to app::ParseCommandLine and checks either the options it fills in or the
// exact error it gives. The lists start with the command itself, without a program name. A line
// that is accepted has options set, while a refused one leaves options empty and explains itself
// in error, so the tests look at options first.
app::ParseResult Parse(std::vector<std::string> args) {
    return app::ParseCommandLine(args);
}

TEST(BalanceCommandLine, ReadsPlayersLevelsSkillSeedJobsAndOut) {
    const app::ParseResult r = Parse({"balance", "--levels", "50", "--players", "100", "--skill",
                                      "poor", "--seed", "9", "--jobs", "4", "--out", "/tmp/b"});
    // An ASSERT, because the lines below dereference options. The parser's own error is printed if
    // it is empty.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, app::Command::Balance);
    EXPECT_EQ(r.options->levels, 50);
    EXPECT_EQ(r.options->players, 100);
    EXPECT_EQ(r.options->skill, app::Skill::Poor);
    EXPECT_EQ(r.options->seed, 9u);
    EXPECT_EQ(r.options->jobs, 4);
    EXPECT_EQ(r.options->balanceOut, "/tmp/b");
    const app::ParseResult defaults = Parse({"balance", "--out", "d"});
    ASSERT_TRUE(defaults.options) << defaults.error;
    EXPECT_EQ(defaults.options->players, 1);
    // On the command line --jobs accepts only 1 to 1024, so 0 can only mean that the option was
    // not given.
    EXPECT_EQ(defaults.options->jobs, 0);
    EXPECT_EQ(defaults.options->skill, app::Skill::Perfect);
}

TEST(BalanceCommandLine, AutoplayTakesTheSkillToo) {
    for (const auto& [text, skill] :
         std::vector<std::pair<std::string, app::Skill>>{{"perfect", app::Skill::Perfect},
                                                         {"average", app::Skill::Average},
                                                         {"poor", app::Skill::Poor}}) {
        const app::ParseResult r = Parse({"autoplay", "--skill", text});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->skill, skill);
    }
}

TEST(BalanceCommandLine, WrongArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each case has a single mistake, so the expected message doesn't depend on the order of the
    // parser's checks. That is why the balance cases about other options also pass a valid --out.
    const std::vector<Case> cases = {
        {{"balance"}, "balance needs --out DIR"},
        {{"balance", "--out", ""}, "--out needs a folder, not an empty path"},
        {{"balance", "--out", "d", "--players", "0"},
         "--players takes a number from 1 to 10000, not '0'"},
        {{"balance", "--out", "d", "--jobs", "many"},
         "--jobs takes a number from 1 to 1024, not 'many'"},
        {{"balance", "--out", "d", "--skill", "good"},
         "--skill takes perfect, average or poor, not 'good'"},
        {{"autoplay", "--skill", "great"}, "--skill takes perfect, average or poor, not 'great'"},
        {{"balance", "--out", "d", "--fps", "30"}, "unknown option '--fps' for balance"},
        {{"autoplay", "--players", "3"}, "unknown option '--players' for autoplay"},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.error;
        // Compares the whole message, including the quoted value the user typed, so a change of
        // wording in the parser has to be made here too.
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
