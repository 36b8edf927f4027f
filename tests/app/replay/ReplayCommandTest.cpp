// The real `pupline` executable: a run recorded by autoplay and played back by `pupline replay`
// prints the same game lines and ends in the same state; a replay of other content, or a damaged
// one, is refused.
//
// The lines both print are the game's (app::GameEventLines): everything but the bot's own, which
// a replay has no bot for (autoplay, press, answer, advert, screenshot, summary) and the replay's
// first line (replay).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "app/JsonLines.h"
#include "app/PuplineRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;

using Result = testing_support::PuplineResult;

class ReplayCommandTest : public ::testing::Test {
protected:
    testing_support::ScratchDir dir_{"pupline_replay_cmd"};

    Result Run(const std::string& args) { return testing_support::RunPupline(dir_.path(), args); }
    // The game's lines of a run's JSON output, each as printed.
    static std::vector<std::string> GameLines(const std::string& out) {
        static const std::set<std::string> notTheGames = {
            "autoplay", "press", "answer", "advert", "screenshot", "summary", "replay"};
        std::vector<std::string> lines;
        for (const nlohmann::json& e : testing_support::JsonLines(out))
            if (!notTheGames.count(e["event"].get<std::string>())) lines.push_back(e.dump());
        return lines;
    }
    std::string File(const std::string& name) { return "'" + dir_.File(name) + "'"; }
};

TEST_F(ReplayCommandTest, AReplayPrintsTheRunsGameLinesAndEndsInItsState) {
    // A save with something in it first, so the replay must start from it.
    ASSERT_EQ(Run("autoplay --levels 1 --save " + File("save.db")).exitCode, 0);
    // A failed level tried again, adverts that come with time, purchases and the shelter.
    const Result run = Run("autoplay --levels 3 --seed 3 --fail-level 2 --json --save " +
                           File("save.db") + " --ads-available 20 --record " + File("run.replay"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string saveAfter = ReadBytes(dir_.path() / "save.db");
    const Result replay = Run("replay " + File("run.replay") + " --json");
    ASSERT_EQ(replay.exitCode, 0) << replay.err;

    const std::vector<std::string> recorded = GameLines(run.out), played = GameLines(replay.out);
    ASSERT_GT(recorded.size(), 50u) << run.out;
    EXPECT_EQ(played, recorded);
    const nlohmann::json last = nlohmann::json::parse(recorded.back());
    EXPECT_EQ(last["event"], "game_state");
    EXPECT_EQ(last["level"], 3) << "the save's level and two won, one after a failure";
    for (const char* kind :
         {"\"event\":\"fail\"", "\"event\":\"purchase\"", "\"call\":\"ShowInterstitial\""})
        EXPECT_NE(run.out.find(kind), std::string::npos) << kind << " in " << run.out;
    EXPECT_EQ(last["hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(ReadBytes(dir_.path() / "save.db"), saveAfter) << "a replay never writes a save";

    // Text lines too, the state line last.
    const Result text = Run("replay " + File("run.replay"));
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string want = "game_state hash=" + last["hash"].get<std::string>() + " value=";
    EXPECT_NE(text.out.find(want), std::string::npos) << text.out;
}

TEST_F(ReplayCommandTest, AReplayOfOtherContentOrDamagedIsRefused) {
    const fs::path content = dir_.path() / "content";
    fs::copy(PUPLINE_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string replay = File("run.replay");
    // Cut short by the bot, and loaded again: what the bot did beside its finger replays too.
    const Result run = Run("autoplay --levels 2 --level-seconds 2 --json --content '" +
                           content.string() + "' --record " + replay);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Result same = Run("replay " + replay + " --json --content '" + content.string() + "'");
    ASSERT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(GameLines(same.out), GameLines(run.out));
    EXPECT_NE(run.out.find("\"reason\":\"time\""), std::string::npos) << run.out;

    // One file of the copy changed, by a space the loader does not mind.
    const fs::path changed = content / "game" / "levels" / "flow.json";
    testing_support::WriteBytes(changed, ReadBytes(changed) + " ");
    const Result other = Run("replay " + replay + " --content '" + content.string() + "'");
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(other.out, "");
    EXPECT_NE(other.err.find("pupline replay: " + dir_.File("run.replay") +
                             " was recorded on other content: its content digest is "),
              std::string::npos)
        << other.err;
    EXPECT_NE(other.err.find(" the content in " + content.string() + " has "), std::string::npos)
        << other.err;

    // The recording cut short.
    std::string bytes = ReadBytes(dir_.path() / "run.replay");
    bytes.resize(bytes.rfind("done "));
    testing_support::WriteBytes(dir_.path() / "cut.replay", bytes);
    const Result cut = Run("replay " + File("cut.replay"));
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.err.find("pupline replay: " + dir_.File("cut.replay") +
                           " is not a whole replay: line "),
              std::string::npos)
        << cut.err;
    EXPECT_NE(cut.err.find(": the file ends without 'done'"), std::string::npos) << cut.err;

    const Result missing = Run("replay " + File("none.replay"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("pupline replay: cannot read the replay "), std::string::npos)
        << missing.err;
}

// Pictures of a replay are of the game's screen as the run had it at each moment, resized or
// not; a screen no frame can be made for is refused in words.
TEST_F(ReplayCommandTest, ScreenshotsFollowTheScreenAndAnImpossibleOneIsRefused) {
    ASSERT_EQ(Run("autoplay --levels 1 --level-seconds 1 --record " + File("run.replay")).exitCode,
              0);
    const std::string recorded = ReadBytes(dir_.path() / "run.replay");
    const auto with = [&](const std::string& name, const std::string& screen,
                          const std::string& afterBoot) {
        std::string bytes = recorded;
        bytes.replace(bytes.find("screen 540 960\n"), 15, screen + "\n");
        bytes.replace(bytes.find("boot\n"), 5, "boot\n" + afterBoot);
        testing_support::WriteBytes(dir_.path() / name, bytes);
        return File(name);
    };

    // Booted on a small screen, and at once resized to the one the run played on.
    const Result resized =
        Run("replay " + with("resized.replay", "screen 270 480", "size 540 960\n") +
            " --screenshots " + File("shots"));
    if (resized.err.find("cannot render headless") != std::string::npos)
        GTEST_SKIP() << resized.err;
    ASSERT_EQ(resized.exitCode, 0) << resized.err;
    int pictures = 0;
    for (const fs::directory_entry& png : fs::directory_iterator(dir_.path() / "shots")) {
        // The size, from the PNG's header chunk.
        const std::string bytes = ReadBytes(png.path());
        ASSERT_GE(bytes.size(), 24u) << png.path();
        const auto at = [&](size_t i) {
            uint32_t v = 0;
            for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(bytes[i + k]);
            return v;
        };
        EXPECT_EQ(at(16), 540u) << png.path();
        EXPECT_EQ(at(20), 960u) << png.path();
        ++pictures;
    }
    EXPECT_GT(pictures, 0);

    const Result huge = Run("replay " + with("huge.replay", "screen 100000 100000", "") +
                            " --screenshots " + File("huge"));
    EXPECT_EQ(huge.exitCode, 1) << huge.err;
    EXPECT_NE(huge.err.find("pupline replay: " + dir_.File("huge.replay") +
                            ": cannot render a 100000x100000 screen headless: "),
              std::string::npos)
        << huge.err;
}

}  // namespace
