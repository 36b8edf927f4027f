// End to end: `pupline balance` as a designer runs it, against `pupline autoplay` of the same
// seed and skill.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "app/JsonLines.h"
#include "app/PuplineRun.h"
#include "app/balance/BalanceRun.h"
#include "app/balance/LevelTable.h"
#include "app/session/SessionFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JsonLines;
using testing_support::ReadBytes;

using Result = testing_support::PuplineResult;

// What autoplay reported of one level, read from its JSON lines.
struct AutoplayLevel {
    // gates counts every gate event of the level; goodGates counts only those whose op is add or
    // multiply.
    int gates = 0, goodGates = 0;
    // payout is the sum of the level's payouts, while money is the player's balance when the
    // level's stretch of events ends, after any purchases in it.
    int64_t finalValue = 0, payout = 0, money = 0;
    std::string collectible, answer;
};

// A newline at the end of the text adds no empty last line. Quotes are not looked at, so a CSV
// field with a line break inside would be cut in two; ReadRows relies on there being none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The suite plays one balance run of three players over three levels and keeps its result in run_
// and its files in the folder "bal". Tests that only read share that run; the others start their
// own and write to differently named folders in the same scratch directory, so they don't disturb
// it.
class BalanceCommandTest : public ::testing::Test {
protected:
    static const fs::path& Dir() { return scratch_->path(); }
    static void SetUpTestSuite() {
        // The scratch directory has to come first: both Run and the --out path are built from
        // Dir(), which reads scratch_.
        scratch_ = new testing_support::ScratchDir("pupline_balance");
        run_ = new Result(
            Run("balance --levels 3 --players 3 --out '" + (Dir() / "bal").string() + "'"));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
        delete scratch_;
        scratch_ = nullptr;
    }

    static Result Run(const std::string& args) { return testing_support::RunPupline(Dir(), args); }

    // The content's upgrade keys, as the table names its columns.
    static std::vector<std::string> UpgradeKeys() {
        std::vector<std::string> keys;
        testing_support::ReadShippedContent([&] { keys = app::ContentUpgradeKeys(); });
        return keys;
    }

    // `pupline autoplay ARGS --json`, level by level (index 0: level 1).
    static std::vector<AutoplayLevel> Autoplay(const std::string& args, int levels) {
        const Result r = Run("autoplay " + args + " --json");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Sized up front, so a level that reported nothing stays in place with zeros and empty
        // strings. It then shows up as a difference in that level rather than as a shorter list.
        std::vector<AutoplayLevel> out(static_cast<size_t>(levels));
        int level = 0;
        // Runs on across levels: a level without a money or purchase event keeps the balance of
        // the one before.
        int64_t money = 0;
        for (const nlohmann::json& e : JsonLines(r.out)) {
            const std::string kind = e["event"];
            if (kind == "level_start") {
                // A level is closed by the start of the next, not by its own level_end, so money
                // paid or spent between the two still belongs to it. A balance of 280 followed by
                // a purchase that leaves 240 gives the level 240.
                if (level > 0) out[static_cast<size_t>(level - 1)].money = money;
                level = e["level"];
            }
            if (kind == "money") money = e["money"];
            // A purchase event also carries the balance left after it, so it updates the same
            // running figure.
            if (kind == "purchase") money = e["money"];
            // Events before the first level_start belong to no level. The check comes after the
            // money lines so that a balance shown that early is still carried into level 1.
            if (level < 1 || level > levels) continue;
            AutoplayLevel& l = out[static_cast<size_t>(level - 1)];
            if (kind == "gate") {
                ++l.gates;
                l.goodGates += e["op"] == "add" || e["op"] == "multiply" ? 1 : 0;
            } else if (kind == "level_end") {
                l.finalValue = e["value"];
            } else if (kind == "payout") {
                // Added rather than assigned, so several payouts in one level count together.
                l.payout += e["amount"].get<int64_t>();
            } else if (kind == "collectible") {
                l.collectible = e["key"];
            } else if (kind == "answer") {
                l.answer = e["choice"];
            }
        }
        // No level_start follows the last level, so its money is stored here.
        if (level > 0) out[static_cast<size_t>(level - 1)].money = money;
        return out;
    }

    // Static because SetUpTestSuite and TearDownTestSuite are static and run once around all the
    // tests, while each test gets a fixture object of its own.
    static Result* run_;
    static testing_support::ScratchDir* scratch_;
};

Result* BalanceCommandTest::run_ = nullptr;
testing_support::ScratchDir* BalanceCommandTest::scratch_ = nullptr;

// The table's rows from levels.csv in `dir`, checked against the content's header.
std::vector<app::LevelRow> ReadRows(const fs::path& dir, const app::LevelTable& table) {
    const std::vector<std::string> lines = Lines(ReadBytes(dir / "levels.csv"));
    std::vector<app::LevelRow> rows;
    // Leaves before lines[0] is read, which needs at least one line.
    if (lines.empty()) {
        ADD_FAILURE() << "no levels.csv in " << dir;
        return rows;
    }
    EXPECT_EQ(lines[0], table.Header());
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string error;
        const auto row = table.Parse(lines[i], &error);
        // A line that doesn't parse is reported and skipped, so the rest are still checked. The
        // callers' row counts then fall short as well.
        if (!row) {
            ADD_FAILURE() << lines[i] << ": " << error;
            continue;
        }
        rows.push_back(*row);
    }
    return rows;
}

// `rows` (one player's, levels in order) against the same levels of an autoplay run.
void ExpectAgreement(const std::vector<app::LevelRow>& rows,
                     const std::vector<AutoplayLevel>& autoplay) {
    // Ends only this helper on a mismatch, not the test that called it; it keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(rows.size(), autoplay.size());
    for (size_t l = 0; l < rows.size(); ++l) {
        SCOPED_TRACE("level " + std::to_string(l + 1));
        EXPECT_EQ(rows[l].gates, autoplay[l].gates);
        EXPECT_EQ(rows[l].finalValue, autoplay[l].finalValue);
        EXPECT_EQ(rows[l].payout, autoplay[l].payout);
        EXPECT_EQ(rows[l].money, autoplay[l].money);
        EXPECT_EQ(rows[l].collectible, autoplay[l].collectible);
        EXPECT_EQ(rows[l].answer, autoplay[l].answer);
    }
}

TEST_F(BalanceCommandTest, WritesARowPerPlayerAndLevelThatAgreesWithAutoplay) {
    ASSERT_EQ(run_->exitCode, 0) << run_->err;
    const app::LevelTable table(UpgradeKeys());
    ASSERT_FALSE(table.upgradeKeys().empty());
    const std::vector<app::LevelRow> rows = ReadRows(Dir() / "bal", table);
    // Three players times three levels. The later indexing into rows depends on this count.
    ASSERT_EQ(rows.size(), 9u);
    // In player order, each player's levels in order, player i on seed 1 + i.
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row 7, for example, is player 7 / 3 = 2 on seed 3, at level 7 % 3 + 1 = 2.
        EXPECT_EQ(rows[i].player, static_cast<int>(i / 3));
        EXPECT_EQ(rows[i].seed, i / 3 + 1);
        EXPECT_EQ(rows[i].level, static_cast<int>(i % 3) + 1);
        EXPECT_GT(rows[i].gameSeconds, 0);
    }
    ExpectAgreement({rows.begin(), rows.begin() + 3}, Autoplay("--levels 3 --seed 1", 3));
    // A run that earns nothing would agree trivially.
    int64_t payouts = 0;
    for (size_t l = 0; l < 3; ++l) payouts += rows[l].payout;
    EXPECT_GT(payouts, 0);
    // Adds the upgrades bought because a player who spent everything ends with no money but has
    // still earned some.
    EXPECT_GT(rows[2].money + rows[2].upgradesBought, 0);
}

TEST_F(BalanceCommandTest, AWeakerSkillAgreesWithAutoplayHoweverManyPlayAtOnce) {
    const app::LevelTable table(UpgradeKeys());
    std::string csv[2];
    for (const int jobs : {1, 2}) {
        const fs::path out = Dir() / ("average" + std::to_string(jobs));
        const Result r = Run("balance --levels 3 --players 2 --skill average --jobs " +
                             std::to_string(jobs) + " --out '" + out.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // One job fills csv[0] and two jobs fill csv[1].
        csv[jobs - 1] = ReadBytes(out / "levels.csv");
    }
    // The files must match byte for byte, so neither the order of the rows nor any value may
    // depend on which player finishes first.
    EXPECT_EQ(csv[0], csv[1]);
    const std::vector<app::LevelRow> rows = ReadRows(Dir() / "average1", table);
    ASSERT_EQ(rows.size(), 6u);
    // Rows 3 to 5 are player 1's, who plays seed 2 because the first seed is 1 unless --seed is
    // given.
    ExpectAgreement({rows.begin() + 3, rows.end()},
                    Autoplay("--levels 3 --seed 2 --skill average", 3));
}

TEST_F(BalanceCommandTest, WritesEveryChartAsSvgAndTheSummary) {
    ASSERT_EQ(run_->exitCode, 0) << run_->err;
    for (const char* file :
         {"money.svg", "value.svg", "stage.svg", "upgrades.svg", "collectibles.svg", "time.svg"}) {
        SCOPED_TRACE(file);
        const std::string svg = ReadBytes(Dir() / "bal" / file);
        ASSERT_FALSE(svg.empty());
        EXPECT_TRUE(svg.starts_with("<svg "));
        EXPECT_TRUE(svg.find("<polyline") != std::string::npos ||
                    svg.find("<path") != std::string::npos);
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
    }
    const std::string summary = ReadBytes(Dir() / "bal" / "summary.txt");
    EXPECT_NE(summary.find("players: 3\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("levels: 3\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("failed players: 0\n"), std::string::npos) << summary;
}

TEST_F(BalanceCommandTest, APoorPlayerTakesFewerGoodGatesThanAPerfectOne) {
    int perfect = 0, poor = 0;
    int64_t perfectValue = 0, poorValue = 0;
    // Totals over two seeds of three levels each are compared, so a single level in which the poor
    // player does as well doesn't decide the test.
    for (const char* seed : {"1", "2"}) {
        for (const AutoplayLevel& l : Autoplay(std::string("--levels 3 --seed ") + seed, 3)) {
            perfect += l.goodGates;
            perfectValue += l.finalValue;
        }
        for (const AutoplayLevel& l :
             Autoplay(std::string("--levels 3 --skill poor --seed ") + seed, 3)) {
            poor += l.goodGates;
            poorValue += l.finalValue;
        }
    }
    EXPECT_LT(poor, perfect);
    EXPECT_LT(poorValue, perfectValue);
}

TEST_F(BalanceCommandTest, APlayerWhoseRunFailsIsNamedWithItsSeed) {
    // Content that loads but whose menu has no Play button: every player's run stops there.
    const fs::path content = Dir() / "content";
    // The edit below is made in a copy, so the content the other tests load stays as it is.
    fs::copy(PUPLINE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path scene = content / "game" / "levels" / "scenes" / "game.json";
    std::string json = ReadBytes(scene);
    const size_t play = json.find("\"text\": \"Play\"");
    // Must stop here if the text isn't found, since replace throws when given npos as its
    // position.
    ASSERT_NE(play, std::string::npos);
    // 14 is the length of the text searched for: 6 for the quoted key, 2 for the colon and space,
    // and 6 for the quoted Play.
    json.replace(play, 14, "\"text\": \"Go\"");
    testing_support::WriteBytes(scene, json);
    const fs::path out = Dir() / "failing";
    // Player i gets the first seed plus i, so the two failures below must name seeds 5 and 6.
    const Result r = Run("balance --levels 1 --players 2 --seed 5 --content '" + content.string() +
                         "' --out '" + out.string() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("player 0 (seed 5): "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("player 1 (seed 6): "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("shows no Play button"), std::string::npos) << r.err;
    const std::string summary = ReadBytes(out / "summary.txt");
    EXPECT_NE(summary.find("failed players: 2\n"), std::string::npos) << summary;
    // The first newline is also the last byte: with no level played, the table is its header
    // alone.
    EXPECT_EQ(ReadBytes(out / "levels.csv").find('\n') + 1, ReadBytes(out / "levels.csv").size());
}

}  // namespace
