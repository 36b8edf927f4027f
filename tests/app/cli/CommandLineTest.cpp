// Parsing the pupline command line, and where the save file goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/session/SavePath.h"

namespace {

using app::Command;

// Checks app::ParseCommandLine, the usage text and the default save, cache and analytics paths.
// Each command line goes in as a list of words without the program name, and the result holds
// either the options or an error text. The tests therefore assert that options is present before
// reading it, and print the error when it is not. Defaults are compared with the usage text as
// well, so the help and the parser cannot drift apart unnoticed. The path tests pass in a pretend
// environment, and only the last one touches the disk.
app::ParseResult Parse(std::vector<std::string> args) {
    return app::ParseCommandLine(args);
}

// Options may come in any order, and those without a value, such as --json, leave the next word to
// be read on its own.
TEST(CommandLine, ReadsEachCommandsOptions) {
    auto a = Parse({"autoplay", "--levels", "3", "--seed", "42", "--save", "s.db", "--screenshots",
                    "shots", "--fps", "30", "--json", "--level-seconds", "5.5", "--size", "360x640",
                    "--no-upgrades"});
    ASSERT_TRUE(a.options) << a.error;
    EXPECT_EQ(a.options->command, Command::Autoplay);
    EXPECT_EQ(a.options->levels, 3);
    EXPECT_EQ(a.options->seed, 42u);
    EXPECT_EQ(a.options->savePath, "s.db");
    EXPECT_EQ(a.options->screenshotDir, "shots");
    EXPECT_EQ(a.options->fps, 30);
    EXPECT_TRUE(a.options->json);
    // 5.5 has an exact float value, so plain equality is enough here, as it is for 1.25 and 12.5
    // further down.
    EXPECT_EQ(a.options->levelSeconds, 5.5f);
    EXPECT_EQ(a.options->width, 360);
    EXPECT_EQ(a.options->height, 640);
    EXPECT_TRUE(a.options->noUpgrades);

    // The .png ending is matched whatever its case, and a folder in front of the name is allowed.
    for (const char* out : {"shots/x.png", "X.PNG"}) {
        auto png = Parse({"screenshot", "--out", out});
        ASSERT_TRUE(png.options) << png.error;
        EXPECT_EQ(png.options->out, out);
    }
    auto s = Parse({"screenshot", "--scene", "2", "--frames", "10", "--out", "x.png"});
    ASSERT_TRUE(s.options) << s.error;
    EXPECT_EQ(s.options->command, Command::Screenshot);
    EXPECT_EQ(s.options->scene, 2);
    EXPECT_EQ(s.options->frames, 10);
    EXPECT_EQ(s.options->out, "x.png");

    auto c = Parse({"check-content", "elsewhere"});
    ASSERT_TRUE(c.options);
    EXPECT_EQ(c.options->command, Command::CheckContent);
    EXPECT_EQ(c.options->contentDir, "elsewhere");

    // The replay file is a bare word and may stand between options: --json takes no value, so
    // run.replay is not swallowed by it.
    auto r = Parse({"replay", "--json", "run.replay", "--screenshots", "shots"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, Command::Replay);
    EXPECT_EQ(r.options->replayPath, "run.replay");
    EXPECT_TRUE(r.options->json);
    EXPECT_EQ(r.options->screenshotDir, "shots");
    // In play, --json is accepted only together with --events; the table of wrong arguments below
    // holds the refusal.
    auto p = Parse({"play", "--record", "p.replay", "--events", "--json", "--seed", "9"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->recordPath, "p.replay");
    EXPECT_TRUE(p.options->events && p.options->json);
    EXPECT_EQ(p.options->seed, 9u);
    auto ar = Parse({"autoplay", "--record", "a.replay"});
    ASSERT_TRUE(ar.options) << ar.error;
    EXPECT_EQ(ar.options->recordPath, "a.replay");
}

// A line that is empty or starts with an option is taken as play, so "--save my.db" needs no
// command word. --help and -h are the exceptions, being commands of their own.
TEST(CommandLine, DefaultsAndTheImpliedPlay) {
    const std::map<std::vector<std::string>, Command> cases = {
        {{}, Command::Play},
        {{"play"}, Command::Play},
        {{"--save", "my.db"}, Command::Play},
        {{"--help"}, Command::Help},
        {{"-h"}, Command::Help},
        {{"check-content"}, Command::CheckContent},
    };
    for (const auto& [args, command] : cases) {
        auto r = Parse(args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->command, command);
    }
    auto a = Parse({"autoplay"});
    ASSERT_TRUE(a.options);
    EXPECT_EQ(a.options->levels, 1);
    // The seed stays empty rather than taking a number, so a caller can tell that none was given.
    EXPECT_FALSE(a.options->seed);
    EXPECT_TRUE(a.options->screenshotDir.empty());
    EXPECT_EQ(a.options->width, 540);
    EXPECT_EQ(a.options->height, 960);
    EXPECT_FALSE(a.options->noUpgrades) << "the bot buys upgrades unless told not to";
}

// Each refusal must leave options empty and name the offending word. Messages are matched as
// substrings, so a row may give just the part that matters to it.
TEST(CommandLine, WrongArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A word starting with two dashes is not taken as a value, so "--levels --json" reports a
    // missing value. "-1" is taken as one and then fails the range check, which gives a more
    // useful message. Numbers must use up the whole word, so "3x" is refused rather than read as
    // 3, and "nan" is no number either.
    const Case cases[] = {
        {{"fly"}, "unknown command 'fly'"},
        {{"autoplay", "--levels"}, "--levels needs a value"},
        {{"autoplay", "--levels", "--json"}, "--levels needs a value"},
        {{"autoplay", "--levels", "zero"}, "--levels takes a number from 1 to 1000, not 'zero'"},
        {{"autoplay", "--levels", "0"}, "--levels takes a number from 1"},
        {{"autoplay", "--levels", "3x"}, "not '3x'"},
        {{"autoplay", "--fps", "0"}, "--fps takes a number from 1 to 1000"},
        {{"autoplay", "--fps", "nan"}, "--fps takes a number"},
        {{"autoplay", "--size", "540"}, "--size takes WIDTHxHEIGHT"},
        {{"autoplay", "--out", "x.png"}, "unknown option '--out' for autoplay"},
        {{"autoplay", "extra"}, "unexpected argument 'extra' for autoplay"},
        {{"play", "--levels", "2"}, "unknown option '--levels' for play"},
        {{"play", "--no-upgrades"}, "unknown option '--no-upgrades' for play"},
        {{"screenshot"}, "screenshot needs --out FILE.png"},
        {{"screenshot", "--out", "a.png", "--scene", "-1"}, "--scene takes a number from 0"},
        {{"check-content", "a", "b"}, "at most one folder"},
        {{"check-content", "--json"}, "unknown option '--json' for check-content"},
        {{"--help", "me"}, "--help takes no arguments"},
        // An empty path would quietly mean "in memory" or "none".
        {{"autoplay", "--save", ""}, "--save needs a file, not an empty path"},
        {{"play", "--save", ""}, "--save needs a file, not an empty path"},
        {{"autoplay", "--screenshots", ""}, "--screenshots needs a folder, not an empty path"},
        {{"autoplay", "--content", ""}, "--content needs a folder, not an empty path"},
        {{"screenshot", "--out", ""}, "--out needs a file, not an empty path"},
        {{"check-content", ""}, "check-content needs a folder, not an empty path"},
        {{"replay"}, "replay needs the replay FILE"},
        {{"replay", "a.replay", "b.replay"}, "unexpected argument 'b.replay' for replay"},
        {{"replay", "a.replay", "--save", "s.db"}, "unknown option '--save' for replay"},
        {{"autoplay", "--record", ""}, "--record needs a file, not an empty path"},
        {{"play", "--preview", "--record", "p.replay"}, "--preview level is not"},
        {{"play", "--json"}, "give --events too"},
        {{"screenshot", "--out", "x.png", "--record", "r"}, "unknown option '--record'"},
        // screenshot writes PNGs only
        {{"screenshot", "--out", "shot.jpg"}, "--out takes a FILE.png, not 'shot.jpg'"},
        {{"screenshot", "--out", "shot"}, "--out takes a FILE.png, not 'shot'"},
        {{"screenshot", "--out", "png"}, "--out takes a FILE.png, not 'png'"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.message;
        // The whole error is printed on a mismatch, since the row holds only a fragment of it.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
}

// Not given is not 0: the screenshot tour picks a level to fail unless told "0", none.
TEST(CommandLine, FailLevelNotGivenIsTellableFromNone) {
    // The optional carries three meanings: empty for not given, 0 for no failed level, and any
    // other number for the level to fail. 1000 is the highest accepted value.
    const std::vector<std::pair<std::vector<std::string>, std::optional<int>>> cases = {
        {{"autoplay"}, std::nullopt},
        {{"autoplay", "--screenshots", "shots"}, std::nullopt},
        {{"autoplay", "--fail-level", "0"}, 0},
        {{"autoplay", "--fail-level", "3", "--screenshots", "shots"}, 3},
        {{"autoplay", "--fail-level", "1000"}, 1000},
    };
    for (const auto& [args, level] : cases) {
        auto r = Parse(args);
        ASSERT_TRUE(r.options) << r.error;
        // An empty optional and one holding 0 compare unequal, so a parser that filled in 0 by
        // default would fail the first two rows.
        EXPECT_EQ(r.options->failLevel, level) << args.back();
    }
    // -1 and 1001 lie just outside the two ends of the range, and "two" is no number at all. All
    // three get the same message.
    for (const char* wrong : {"-1", "1001", "two"}) {
        auto r = Parse({"autoplay", "--fail-level", wrong});
        EXPECT_FALSE(r.options) << wrong;
        EXPECT_NE(r.error.find("--fail-level takes a number from 0 to 1000"), std::string::npos)
            << r.error;
    }
    const std::string usage = app::Usage();
    // The help has to explain both 0 and the level picked when the option is left out, since a
    // user cannot tell the two apart otherwise.
    EXPECT_NE(usage.find("Try again; 0: none"), std::string::npos) << usage;
    EXPECT_NE(usage.find("(default: none; with --screenshots level 3"), std::string::npos) << usage;
}

// Both commands share these settings and their checks. Zero volume, haptics off and a frame cap of
// 0 are real choices, so they must arrive as given values and not be mistaken for missing ones.
TEST(CommandLine, ThePlayersSettingsAreCheckedForPlayAndAutoplay) {
    for (const char* command : {"play", "autoplay"}) {
        SCOPED_TRACE(command);
        auto r = Parse({command, "--sensitivity", "1.25", "--volume", "0", "--haptics", "off",
                        "--reduced-motion", "on", "--fps-cap", "0"});
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->sensitivity, 1.25f);
        EXPECT_EQ(r.options->volume, 0);
        // Comparing the optional with false passes only if it holds false. An empty one would
        // fail, which keeps "off" apart from "not given".
        EXPECT_EQ(r.options->haptics, false);
        EXPECT_EQ(r.options->reducedMotion, true);
        EXPECT_EQ(r.options->fpsCap, 0);
        auto none = Parse({command});
        ASSERT_TRUE(none.options);
        // Used as conditions, the optionals tell whether they hold a value, not what it is. A
        // default of 0 or false filled in by the parser would therefore fail here too.
        EXPECT_FALSE(none.options->sensitivity || none.options->volume || none.options->haptics ||
                     none.options->reducedMotion || none.options->fpsCap)
            << "not given: the save keeps its own";
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The rows probe just past the limits, words with trailing characters, and values outside a
    // fixed list. 90 is a reasonable number but not one of the four caps, and "yes" and "1" are
    // refused because only on and off count. The last row shows that screenshot does not take
    // these settings.
    const std::vector<Case> cases = {
        {{"play", "--sensitivity", "3"}, "--sensitivity takes a number from 0.5 to 2, not '3'"},
        {{"autoplay", "--sensitivity", "0.25"}, "--sensitivity takes a number from 0.5 to 2"},
        {{"play", "--sensitivity"}, "--sensitivity needs a value"},
        {{"autoplay", "--volume", "101"}, "--volume takes a number from 0 to 100, not '101'"},
        {{"play", "--volume", "50%"}, "--volume takes a number from 0 to 100, not '50%'"},
        {{"play", "--haptics", "yes"}, "--haptics takes on or off, not 'yes'"},
        {{"autoplay", "--reduced-motion", "1"}, "--reduced-motion takes on or off, not '1'"},
        {{"play", "--fps-cap", "90"}, "--fps-cap takes 30, 60, 120, or 0 for uncapped, not '90'"},
        {{"autoplay", "--fps-cap", "-30"}, "--fps-cap takes 30, 60, 120, or 0"},
        {{"screenshot", "--out", "x.png", "--volume", "5"},
         "unknown option '--volume' for screenshot"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.message;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
    const std::string usage = app::Usage();
    // The options are searched with their value names, so the help must also show what each one
    // expects.
    for (const char* option : {"--sensitivity X", "--volume P", "--haptics on|off",
                               "--reduced-motion on|off", "--fps-cap N"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, UsageListsEveryCommand) {
    const std::string usage = app::Usage();
    for (const char* word : {"play", "autoplay", "screenshot", "check-content", "replay",
                             "--record", "--events", "--help", "--levels", "--seed", "--save",
                             "--screenshots", "--fps", "--json", "--scene", "--frames", "--out"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// Each option's line in the usage gives its default, and the default is what parsing gives.
TEST(CommandLine, UsageShowsEachOptionsDefault) {
    const std::string usage = app::Usage();
    // Cuts out the usage text from the option's name to the end of that line. The six leading
    // spaces and the trailing one pin the search to the option's own entry, so a mention in
    // running text does not match. On the last line find gives npos, and substr then stops at the
    // end of the text.
    const auto lineOf = [&](const std::string& option) {
        const size_t at = usage.find("      " + option + " ");
        // Returning a text instead of failing lets the check below report which option has no
        // line.
        if (at == std::string::npos) return std::string("(no line for " + option + ")");
        return usage.substr(at, usage.find('\n', at) - at);
    };
    const app::Options autoplay = *Parse({"autoplay"}).options;
    // screenshot does not parse without --out, so a file name is given just to reach the other
    // defaults.
    const app::Options shot = *Parse({"screenshot", "--out", "x.png"}).options;
    // Levels, size, scene and frames are built from the parsed values, so changing a default
    // without its help line fails. The other rows spell out their text, and the one for --save
    // matches only the opening of its default.
    const std::vector<std::pair<std::string, std::string>> defaults = {
        {"--levels N", "(default: " + std::to_string(autoplay.levels) + ")"},
        {"--seed S", "(default: 1)"},
        {"--fps F", "(default: 60)"},
        {"--level-seconds T", "(default: 60)"},
        {"--size WxH", "(default: " + std::to_string(autoplay.width) + "x" +
                           std::to_string(autoplay.height) + ")"},
        {"--scene N", "(default: " + std::to_string(shot.scene) + ")"},
        {"--frames K", "(default: " + std::to_string(shot.frames) + ")"},
        {"--json", "(default: text)"},
        {"--screenshots DIR", "(default: none)"},
        {"--save FILE", "(default: "},
        {"--preview", "(default: off)"},
        {"--out FILE.png", "(required)"},
        {"--analytics FILE", "one JSON line a call, appended"},
        {"--no-ads", "(default: off)"},
        {"--ads-available WHEN", "(default: always)"},
        {"--choice C", "(default: auto)"},
        {"--no-upgrades", "(default: the bot buys"},
    };
    // The line found is printed on failure, which shows what the help says in place of the
    // expected text.
    for (const auto& [option, text] : defaults)
        EXPECT_NE(lineOf(option).find(text), std::string::npos) << lineOf(option);
    // The table spells out 60 for both of these, so here the parsed values are tied to the same
    // number.
    EXPECT_EQ(autoplay.fps, 60);
    EXPECT_EQ(autoplay.levelSeconds, 60);
    // The content folder is searched for in the whole usage, not on one option's line.
    EXPECT_NE(usage.find("(default: " + autoplay.contentDir + ")"), std::string::npos);
}

// Covers the advert, analytics and sell-or-keep options together, since they share one results
// table, and then the analytics command with its optional file.
TEST(CommandLine, ThePublisherKitsOptions) {
    using Mode = app::AdsAvailability::Mode;
    struct Case {
        std::vector<std::string> args;
        std::string analytics;
        bool noAds;
        Mode mode;
        // Holds a time only with AfterSeconds; the rows for Always and Never expect it to stay 0.
        float seconds;
        app::SellKeepChoice choice;
    };
    // A bare number selects AfterSeconds, even when it is 0: "--ads-available 0" must not turn
    // into Always, although both leave seconds at 0. Leaving the option out and writing "always"
    // give the same result.
    const Case cases[] = {
        {{"autoplay"}, "", false, Mode::Always, 0, app::SellKeepChoice::Auto},
        {{"play", "--analytics", "a.jsonl", "--no-ads"},
         "a.jsonl",
         true,
         Mode::Always,
         0,
         app::SellKeepChoice::Auto},
        {{"autoplay", "--ads-available", "never", "--choice", "sell"},
         "",
         false,
         Mode::Never,
         0,
         app::SellKeepChoice::Sell},
        {{"autoplay", "--ads-available", "12.5", "--choice", "keep"},
         "",
         false,
         Mode::AfterSeconds,
         12.5f,
         app::SellKeepChoice::Keep},
        {{"play", "--ads-available", "0"},
         "",
         false,
         Mode::AfterSeconds,
         0,
         app::SellKeepChoice::Auto},
        {{"autoplay", "--ads-available", "always", "--choice", "auto"},
         "",
         false,
         Mode::Always,
         0,
         app::SellKeepChoice::Auto},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->analyticsPath, c.analytics);
        EXPECT_EQ(r.options->noAds, c.noAds);
        EXPECT_EQ(r.options->adsAvailable.mode, c.mode);
        EXPECT_EQ(r.options->adsAvailable.seconds, c.seconds);
        EXPECT_EQ(r.options->choice, c.choice);
    }
    // The command's bare word lands in the same field that --analytics fills for play and
    // autoplay.
    auto a = Parse({"analytics", "x.jsonl"});
    ASSERT_TRUE(a.options) << a.error;
    EXPECT_EQ(a.options->command, Command::Analytics);
    EXPECT_EQ(a.options->analyticsPath, "x.jsonl");
    // Leaving the file out is allowed and gives an empty path, while an empty word in its place is
    // refused in the table below.
    EXPECT_EQ(Parse({"analytics"}).options->analyticsPath, "");

    // The first row checks the full message with its range, and the next three only that the bad
    // value is quoted back. "1e9" is far above 86400 and "inf" is not finite, so neither may pass
    // as a very long wait. --choice belongs to autoplay alone, where the bot does the answering.
    const std::pair<std::vector<std::string>, std::string> wrong[] = {
        {{"autoplay", "--ads-available", "sometimes"},
         "--ads-available takes always, never or seconds from 0 to 86400, not 'sometimes'"},
        {{"play", "--ads-available", "-1"}, "not '-1'"},
        {{"play", "--ads-available", "1e9"}, "not '1e9'"},
        {{"play", "--ads-available", "inf"}, "not 'inf'"},
        {{"play", "--ads-available"}, "--ads-available needs a value"},
        {{"autoplay", "--choice", "maybe"}, "--choice takes keep, sell or auto, not 'maybe'"},
        {{"play", "--choice", "keep"}, "unknown option '--choice' for play"},
        {{"autoplay", "--analytics", ""}, "--analytics needs a file, not an empty path"},
        {{"screenshot", "--out", "a.png", "--no-ads"}, "unknown option '--no-ads' for screenshot"},
        {{"analytics", "a", "b"}, "analytics takes at most one file"},
        {{"analytics", "--json"}, "unknown option '--json' for analytics"},
        {{"analytics", ""}, "analytics needs a file, not an empty path"},
    };
    for (const auto& [args, message] : wrong) {
        auto r = Parse(args);
        EXPECT_FALSE(r.options) << message;
        EXPECT_NE(r.error.find(message), std::string::npos) << "got: " << r.error;
    }
    const std::string usage = app::Usage();
    // Here the analytics command is searched for with its optional file, as it appears in the
    // synopsis.
    for (const char* word : {"--analytics FILE", "--no-ads", "--ads-available WHEN", "--choice",
                             "pupline analytics [FILE]"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // Where the file goes by default, as DefaultAnalyticsPath puts it, however the text wraps.
    std::string flowing;
    // Squeezes each run of whitespace into one space and drops any at the start, so "name\n
    // without" becomes "name without" and a line break cannot hide the sentence looked for. The
    // casts are needed because isspace is undefined for negative char values.
    for (const char ch : usage)
        if (!std::isspace(static_cast<unsigned char>(ch)) ||
            (!flowing.empty() && flowing.back() != ' '))
            flowing += std::isspace(static_cast<unsigned char>(ch)) ? ' ' : ch;
    EXPECT_NE(flowing.find("(default: the save's name without its extension + .analytics.jsonl, "
                           "beside it)"),
              std::string::npos)
        << usage;
}

// Only the last extension is replaced, so my.save.db becomes my.save.analytics.jsonl. A name
// without one simply gets the ending added, and an empty save path gives an empty analytics path
// rather than a stray file in the current folder.
TEST(SavePath, TheAnalyticsFileLivesBesideTheSave) {
    EXPECT_EQ(app::DefaultAnalyticsPath("/data/pupline/save.db"),
              "/data/pupline/save.analytics.jsonl");
    EXPECT_EQ(app::DefaultAnalyticsPath("my.save.db"), "my.save.analytics.jsonl");
    EXPECT_EQ(app::DefaultAnalyticsPath("dir/save"), "dir/save.analytics.jsonl");
    EXPECT_EQ(app::DefaultAnalyticsPath(""), "");
}

// An XDG folder counts only when it is set, not empty and absolute; "relative/dir" is passed over
// as if it were missing. The home folder comes next, with .local/share for the save and .cache for
// the cache. With neither, both paths are empty.
TEST(SavePath, SaveAndCacheFollowTheirXdgFolderThenHome) {
    struct Case {
        const char* xdg;  // XDG_DATA_HOME and XDG_CACHE_HOME alike
        const char* home;
        std::string save, cache;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/pupline/save.db", "/data/pupline"},
        {"", "/home/u", "/home/u/.local/share/pupline/save.db", "/home/u/.cache/pupline"},
        {nullptr, "/home/u", "/home/u/.local/share/pupline/save.db", "/home/u/.cache/pupline"},
        {"relative/dir", "/home/u", "/home/u/.local/share/pupline/save.db",
         "/home/u/.cache/pupline"},
        {nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // The lookup is passed in as a function, so the cases never touch the real environment.
        // Like getenv it returns null for a name that is not set.
        auto env = [&](const char* name) -> const char* {
            const std::string n = name;
            // One value answers for both variables, so each row checks the save and the cache
            // folder under the same conditions.
            if (n == "XDG_DATA_HOME" || n == "XDG_CACHE_HOME") return c.xdg;
            if (n == "HOME") return c.home;
            return nullptr;
        };
        EXPECT_EQ(app::DefaultSavePath(env), c.save) << c.home;
        EXPECT_EQ(app::DefaultCacheFolder(env), c.cache) << c.home;
    }
}

// Neither the test's folder nor the one nested in it exists at first, so OpenSave has to make the
// whole chain. The process id in the name keeps runs at the same time apart.
TEST(SavePath, OpenSaveMakesTheFolderAndTheFile) {
    const std::string dir =
        ::testing::TempDir() + "pupline_save_test_" + std::to_string(::getpid()) + "/nested";
    // Clears what an earlier run with the same process id may have left, starting at the outer
    // folder so that both levels are missing again.
    std::filesystem::remove_all(::testing::TempDir() + "pupline_save_test_" +
                                std::to_string(::getpid()));
    const std::string path = dir + "/save.db";
    {
        // The scope closes the store before the file is looked for and opened again, so the 7 read
        // below has to come from disk.
        auto store = app::OpenSave(path);
        store->SetInt("coins", 7);
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    // Opening an existing save must keep its contents, not start afresh.
    EXPECT_EQ(app::OpenSave(path)->GetInt("coins"), 7);
    // The checks above are EXPECTs, so a failed one still lets the test reach this cleanup.
    std::filesystem::remove_all(::testing::TempDir() + "pupline_save_test_" +
                                std::to_string(::getpid()));
}

}  // namespace
