// End to end: the real `pupline` executable, run as a player or a script would run it.
// Autoplay plays what exists of the game through the content's build list; these checks grow
// with the game loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FileBytes.h"
#include "app/JsonLines.h"
#include "app/PuplineRun.h"
#include "app/session/SessionFixture.h"
#include "engine/core/Asset.h"
#include "engine/store/SqliteStore.h"
#include "game/economy/UpgradeData.h"
#include "game/framework/FloatScriptableData.h"

namespace {

namespace fs = std::filesystem;
using testing_support::JsonLines;
using testing_support::JsonLinesOf;
using testing_support::ReadBytes;

using Result = testing_support::PuplineResult;

class PuplineCommandTest : public ::testing::Test {
protected:
    // What each shipped upgrade raises: the name of the value asset it publishes into, by its
    // store key, as the content loader reads them.
    static std::map<std::string, std::string> UpgradeRaises() {
        std::map<std::string, std::string> raises;
        testing_support::ReadShippedContent([&] {
            for (const game::UpgradeData* upgrade :
                 engine::AssetLibrary::Global().FindAll<game::UpgradeData>())
                if (const game::FloatScriptableData* value = upgrade->upgradeValueFloatData.get())
                    raises[upgrade->upgrade_NAME_STOREKEY] = value->name;
        });
        return raises;
    }

    void SetUp() override {
        // The process id keeps test runs of other checkouts on this machine out of the way.
        dir_ = fs::path(::testing::TempDir()) /
               ("pupline_cmd_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `pupline autoplay ARGS --json` and takes its lines into `events`, asserting a clean
    // exit and a last line summing up `levels` levels. Call through ASSERT_NO_FATAL_FAILURE.
    void PlayAutoplay(const std::string& args, int levels, std::vector<nlohmann::json>& events) {
        const Result r = Run("autoplay " + args + " --json");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        events = JsonLines(r.out);
        ASSERT_FALSE(events.empty());
        ASSERT_EQ(events.back()["event"], "summary");
        EXPECT_EQ(events.back()["levels"], levels);
    }

    // Runs pupline with these arguments (shell-quoted by the caller where needed).
    Result Run(const std::string& args) { return testing_support::RunPupline(dir_, args); }
    static int CountKind(const std::vector<nlohmann::json>& events, const std::string& kind) {
        int n = 0;
        for (const auto& e : events) n += e["event"] == kind ? 1 : 0;
        return n;
    }

    fs::path dir_;
};

TEST_F(PuplineCommandTest, AutoplayPlaysLevelsAndReportsThem) {
    const fs::path save = dir_ / "save.db";
    const Result r =
        Run("autoplay --levels 2 --level-seconds 1 --seed 7 --json --save '" + save.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto events = JsonLines(r.out);
    ASSERT_GE(events.size(), 6u) << r.out;
    EXPECT_EQ(events.front()["event"], "autoplay");
    EXPECT_EQ(events.front()["seed"], 7);
    EXPECT_EQ(CountKind(events, "level_start"), 2);
    EXPECT_EQ(CountKind(events, "level_end"), 2);
    EXPECT_GE(CountKind(events, "scene_loaded"), 2);
    // Time only moves forward, and every line is stamped.
    double last = 0;
    for (const auto& e : events) {
        ASSERT_TRUE(e.contains("t") && e.contains("frame")) << e.dump();
        EXPECT_GE(e["t"].get<double>(), last);
        last = e["t"].get<double>();
    }
    const auto& summary = events.back();
    EXPECT_EQ(summary["event"], "summary");
    EXPECT_EQ(summary["levels"], 2);
    EXPECT_GE(summary["frames"].get<int>(), 120);
    EXPECT_EQ(summary["events"].get<size_t>(), events.size() - 1);
    for (const char* count :
         {"purchases", "money_spent", "coins_thrown", "coins_landed", "shelter_visits"})
        EXPECT_TRUE(summary[count].is_number_integer()) << count << " in " << summary.dump();
    EXPECT_TRUE(fs::exists(save)) << "the save file was not created";
}

// The settings given to autoplay land in the save and hold there for the next run; with reduced
// motion the run slows and freezes nothing.
TEST_F(PuplineCommandTest, AutoplayWritesThePlayersSettingsIntoTheSave) {
    const std::string save = "'" + (dir_ / "save.db").string() + "'";
    std::vector<nlohmann::json> events;
    ASSERT_NO_FATAL_FAILURE(PlayAutoplay("--levels 1 --save " + save +
                                             " --sensitivity 1.5 --volume 40 --haptics off"
                                             " --reduced-motion on --fps-cap 120",
                                         1, events));
    EXPECT_EQ(CountKind(events, "slow_motion"), 0);
    EXPECT_EQ(CountKind(events, "freeze_frame"), 0);
    EXPECT_GE(CountKind(events, "gate"), 1) << "the bot still steers through gates";
    ASSERT_NO_FATAL_FAILURE(PlayAutoplay("--levels 1 --save " + save, 1, events));
    EXPECT_EQ(CountKind(events, "slow_motion"), 0) << "still reduced: the save kept it";
    const auto store = engine::OpenSqliteStore((dir_ / "save.db").string());
    EXPECT_EQ(store->GetFloat("Settings_SteeringSensitivity", 0), 1.5f);
    EXPECT_EQ(store->GetInt("Settings_Volume", -1), 40);
    EXPECT_EQ(store->GetInt("Settings_Haptics", -1), 0);
    EXPECT_EQ(store->GetInt("Settings_ReducedMotion", -1), 1);
    EXPECT_EQ(store->GetInt("Settings_FrameRateCap", -1), 120);
}

// The stand-in kit's analytics file beside the save, appended by each session, reported in the
// autoplay log, and summed up by `pupline analytics`, which skips a cut-off last line.
TEST_F(PuplineCommandTest, AutoplayWritesTheKitsAnalyticsAndAnalyticsSumsThemUp) {
    const fs::path save = dir_ / "save.db";
    const fs::path analytics = dir_ / "save.analytics.jsonl";
    const std::string args = "autoplay --levels 1 --level-seconds 1 --json --save '" +
                             save.string() + "' --ads-available never";
    for (int session = 1; session <= 2; ++session) {
        const Result r = Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = JsonLinesOf(analytics);
        EXPECT_EQ(CountKind(lines, "SessionStarted"), session);
        EXPECT_EQ(CountKind(lines, "LevelStarted"), session);
        EXPECT_EQ(CountKind(JsonLines(r.out), "analytics"),
                  static_cast<int>(lines.size()) / session)
            << r.out;
    }
    const int lastLine = static_cast<int>(JsonLinesOf(analytics).size()) + 1;
    std::ofstream(analytics, std::ios::app) << R"({"time":"2026-12-24T10:31:02.123Z","event":"Lev)";
    const Result sum = Run("analytics '" + analytics.string() + "'");
    EXPECT_EQ(sum.exitCode, 0) << sum.err;
    // Two sessions of one level each, no advert (none available).
    const auto count = [&](const std::string& row) {
        const size_t at = sum.out.find("\n  " + row + " ");
        return at == std::string::npos ? -1 : std::atoi(sum.out.c_str() + at + 3 + row.size());
    };
    EXPECT_EQ(count("sessions"), 2) << sum.out;
    EXPECT_EQ(count("levels started"), 2) << sum.out;
    EXPECT_EQ(count("adverts shown"), 0) << sum.out;
    EXPECT_EQ(count("lines skipped"), 1) << sum.out;
    EXPECT_NE(sum.err.find(analytics.string() + ":" + std::to_string(lastLine) + ": skipped"),
              std::string::npos)
        << sum.err;
    // Garbage in quantity: a few lines of it named, the rest counted.
    {
        std::ofstream more(analytics, std::ios::app);
        more << "\n";
        for (int i = 0; i < 14; ++i) more << "garbage\n\n";
    }
    const Result noisy = Run("analytics '" + analytics.string() + "'");
    EXPECT_EQ(noisy.exitCode, 0) << noisy.err;
    EXPECT_EQ(std::count(noisy.err.begin(), noisy.err.end(), '\n'), 11) << noisy.err;
    EXPECT_NE(noisy.err.find("pupline analytics: ... and 5 more\n"), std::string::npos)
        << noisy.err;

    // Not an analytics file at all: the save given by mistake.
    const Result wrongFile = Run("analytics '" + save.string() + "'");
    EXPECT_EQ(wrongFile.exitCode, 1);
    EXPECT_EQ(wrongFile.out, "");
    EXPECT_NE(wrongFile.err.find("pupline analytics: " + save.string() +
                                 " is not an analytics file (none of its "),
              std::string::npos)
        << wrongFile.err;
    EXPECT_NE(wrongFile.err.find(" lines is a JSON object with an \"event\")"), std::string::npos)
        << wrongFile.err;

    // The analytics must not go into the save, however it is named.
    const auto saveBytes = ReadBytes(save);
    for (const std::string& named : {save.string(), (dir_ / "." / "save.db").string()}) {
        const Result intoSave =
            Run("autoplay --save '" + save.string() + "' --analytics '" + named + "'");
        EXPECT_EQ(intoSave.exitCode, 1);
        EXPECT_NE(intoSave.err.find("pupline autoplay: --analytics " + named +
                                    " is the save; give another file"),
                  std::string::npos)
            << intoSave.err;
        EXPECT_EQ(ReadBytes(save), saveBytes);
    }

    const Result missing = Run("analytics '" + (dir_ / "none.jsonl").string() + "'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read the analytics file " + (dir_ / "none.jsonl").string()),
              std::string::npos)
        << missing.err;
    // A file where its folder should be.
    const fs::path blocked = save / "a.jsonl";
    const Result unwritable = Run("autoplay --analytics '" + blocked.string() + "'");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("pupline autoplay: cannot write the analytics file " +
                                  blocked.string() + ": "),
              std::string::npos)
        << unwritable.err;
    EXPECT_EQ(unwritable.out.find("level_start"), std::string::npos) << "the game started";
}

// The game's run through the real executable, as a player meets it: each of six levels starts
// in the menu, the bot presses Play, the game enters its in-game state and runs the level, the
// end of the track leads into the ending, which pays out and unboxes a collectible, and the
// sell-or-keep screen's answer (keep a new one, sell one already owned) through Win and under the
// transition cover to the next level, which the game loads by itself. The save's collectible
// keys follow the answers, the analytics file tells the same story, and a new process on the same
// save starts on the level the last one saved. The bot buys no upgrade here, so the money is the
// payouts'; a keep sends it to the shelter before the next Play.
TEST_F(PuplineCommandTest, AutoplayPlaysTheGameThroughItsStates) {
    const fs::path save = dir_ / "game-save.db";
    const fs::path analytics = dir_ / "play.jsonl";
    constexpr int kLevels = 6;
    std::vector<nlohmann::json> events;
    ASSERT_NO_FATAL_FAILURE(PlayAutoplay(
        "--levels " + std::to_string(kLevels) + " --level-seconds 60 --no-upgrades --save '" +
            save.string() + "' --analytics '" + analytics.string() + "'",
        kLevels, events));
    const auto& summary = events.back();

    // Per level, in order: Menu entered, Play pressed, InGame entered, the payout, Ending
    // entered, the answer pressed (a sale credits the payout again), Win entered and the level
    // over. What comes between a level's end and the next level's start (its advert, the Close
    // press, the cover closing) is told with the level that ended.
    std::vector<std::vector<std::string>> flow(kLevels + 1);
    std::vector<int> levelNumbers;
    std::map<std::string, std::string> answers;  // key -> the first answer
    std::map<std::string, int> keptAt;           // key -> the level it was kept on
    // Each reload, from the level's end to the cover lifting from the next level.
    std::vector<std::vector<std::string>> reloads;
    bool reloading = false;
    int obstacles = 0, adverts = 0, closes = 0, ended = 0, started = 0;
    long long paid = 0, payout = 0;
    for (const auto& e : events) {
        const std::string kind = e["event"];
        if (kind == "level_start") {
            levelNumbers.push_back(e["level_number"].get<int>());
            ++started;
        }
        if (reloading) {
            if (kind == "cover") reloads.back().push_back("cover " + e["state"].get<std::string>());
            if (kind == "scene_loaded") reloads.back().push_back("scene_loaded");
            reloading = !(kind == "cover" && e["state"] == "uncovered");
        }
        if (kind == "obstacle") ++obstacles;
        if (kind == "advert") ++adverts;
        if (kind == "press" && e["button"] == "Close") ++closes;
        if (!e.contains("level") || !e["level"].is_number_integer()) continue;
        const int level = e["level"].get<int>();
        if (level < 1 || level > kLevels) continue;
        if (ended > 0 && ended == started) {
            EXPECT_EQ(level, ended) << "between two levels: " << e.dump();
        }
        if (kind == "state") flow[level].push_back("state " + e["name"].get<std::string>());
        // An advert's Close, pressed whenever one shows, is counted apart.
        if (kind == "press" && e["button"] != "Close")
            flow[level].push_back("press " + e["button"].get<std::string>());
        if (kind == "level_end") {
            flow[level].push_back("end " + e["reason"].get<std::string>());
            ended = level;
            reloading = true;
            reloads.push_back({"level_end"});
        }
        if (kind == "payout") {
            flow[level].push_back("payout");
            // Paid with the boost's authored 1: the value the run ended on.
            EXPECT_EQ(e["amount"], e["value"]) << e.dump();
            EXPECT_EQ(e["boost"], 1.0) << e.dump();
            EXPECT_GT(e["amount"].get<int>(), 0) << e.dump();
            payout = e["amount"].get<int>();
        }
        // The money after each credit is what was paid so far (the save starts empty).
        if (kind == "money") {
            flow[level].push_back("money");
            paid += payout;
            EXPECT_EQ(e["money"].get<long long>(), paid) << e.dump();
            EXPECT_EQ(e["spent"], false) << e.dump();
        }
        if (kind == "answer") {
            const std::string key = e["key"];
            // Keep what is new, sell what is owned (kept before).
            EXPECT_EQ(e["choice"].get<std::string>(), answers.count(key) ? "sell" : "keep")
                << e.dump();
            answers.emplace(key, e["choice"]);
            for (const char* flag : {"owned", "answered"})
                EXPECT_EQ(e[flag], true) << flag << " in " << e.dump();
            // Kept: to be unlocked in the shelter; sold: the shelter visit after its keep
            // played the unlock.
            EXPECT_EQ(e["just_unlocked"], e["choice"] == "keep") << e.dump();
            if (e["choice"] == "keep") keptAt[key] = level;
            flow[level].push_back("answer " + e["choice"].get<std::string>());
        }
    }
    // The run stops one frame after its last level's end, before the cover can close over it.
    ASSERT_EQ(reloads.size(), static_cast<size_t>(kLevels));
    EXPECT_EQ(reloads.back(), std::vector<std::string>{"level_end"});
    reloads.pop_back();
    for (const auto& reload : reloads)
        EXPECT_EQ(reload, (std::vector<std::string>{"level_end", "cover covered", "scene_loaded",
                                                    "cover uncovered"}));
    int keeps = 0, sells = 0;
    bool keptBefore = false;
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        const bool sold =
            std::find(flow[level].begin(), flow[level].end(), "answer sell") != flow[level].end();
        (sold ? sells : keeps)++;
        std::vector<std::string> expected{"state Menu"};
        if (keptBefore) expected.insert(expected.end(), {"press Shelter", "press Back"});
        keptBefore = !sold;
        expected.insert(expected.end(),
                        {"press Play", "state InGame", "payout", "money", "state Ending"});
        if (sold) {
            expected.insert(expected.end(), {"press Sell", "money"});
        } else {
            expected.push_back("press Keep");
        }
        expected.insert(expected.end(),
                        {"state Win", "end win", sold ? "answer sell" : "answer keep"});
        EXPECT_EQ(flow[level], expected);
    }
    EXPECT_GE(keeps, 1);
    EXPECT_GE(sells, 1) << "no collectible came twice in " << kLevels << " levels";
    EXPECT_GT(summary["shelter_visits"].get<int>(), 0);
    EXPECT_EQ(adverts, (kLevels - 1) / 2)
        << "an interstitial after every second level but the run's last";
    EXPECT_EQ(closes, adverts);
    ASSERT_EQ(levelNumbers.size(), static_cast<size_t>(kLevels));
    for (int i = 1; i < kLevels; ++i)
        EXPECT_EQ(levelNumbers[i], levelNumbers[i - 1] + 1) << "the game did not move on";
    EXPECT_GE(obstacles, 1) << "no obstacle was hit in " << kLevels << " levels";
    EXPECT_EQ(CountKind(events, "track_end"), kLevels);
    EXPECT_EQ(summary["gates"].get<int>(), CountKind(events, "gate"));
    EXPECT_EQ(CountKind(events, "purchase"), 0) << "--no-upgrades";
    EXPECT_EQ(summary["purchases"], 0);
    {
        const engine::SqliteStore store(save.string());
        EXPECT_EQ(store.GetInt("MoneyData_Value", -1), paid) << "the save holds other money";
        for (const auto& [key, first] : answers) {
            SCOPED_TRACE(key);
            EXPECT_EQ(first, "keep") << "a collectible is sold only once it is owned";
            EXPECT_EQ(store.GetInt(key, 0), 1);
            EXPECT_EQ(store.GetInt(key + "_hasInteracted", 0), 1);
            // Unlocked by the shelter visit in the menu after the keep, unless the run ended.
            EXPECT_EQ(store.GetInt(key + "_justUnlocked", 0), keptAt[key] == kLevels ? 1 : 0);
        }
    }

    // The analytics file: one level started and one completed per level, in order.
    std::vector<std::string> story;
    const auto analyticsLines = JsonLinesOf(analytics);
    for (const auto& line : analyticsLines) {
        if (line["event"] == "LevelStarted")
            story.push_back("started " + std::to_string(line["args"]["level"].get<int>()));
        if (line["event"] == "LevelCompleted") story.push_back("completed");
    }
    EXPECT_EQ(CountKind(analyticsLines, "AdvertClosed"), adverts);
    std::vector<std::string> expectedStory;
    for (int level : levelNumbers)
        expectedStory.insert(expectedStory.end(),
                             {"started " + std::to_string(level), "completed"});
    EXPECT_EQ(story, expectedStory);

    // The last answer saved the next level: a new process starts there.
    const Result again =
        Run("autoplay --levels 1 --level-seconds 1 --json --save '" + save.string() + "'");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto second = JsonLines(again.out);
    const auto start = std::find_if(second.begin(), second.end(), [](const nlohmann::json& e) {
        return e["event"] == "level_start";
    });
    ASSERT_NE(start, second.end());
    EXPECT_EQ((*start)["level_number"], levelNumbers.back() + 1);
}

// The sell-or-keep answer asked for on the command line, through the real content: a sale of a
// new collectible leaves it unowned but answered, a keep of an owned one presses "Owned", which
// changes no flag; either way the level is completed and the save moves on to the next one.
TEST_F(PuplineCommandTest, AutoplayAnswersTheSellOrKeepScreenAsTold) {
    // Every collectible's key, to own them all before a run.
    const nlohmann::json assets =
        nlohmann::json::parse(ReadBytes(fs::path(PUPLINE_CONTENT_DIR) / "game/ending/assets.json"));
    std::vector<std::string> keys;
    for (const auto& asset : assets["assets"])
        if (asset["type"] == "SkinData") keys.push_back(asset["fields"]["save_StoreKey"]);
    ASSERT_EQ(keys.size(), 14u);
    struct Case {
        const char* choice;
        bool ownEverything;
        const char* pressed;
        bool ownedAfter, answeredAfter;
    };
    // Owned was never answered here (owned by hand): its press leaves the flags as they were.
    const Case cases[] = {{"sell", false, "Sell", false, true},
                          {"keep", true, "Owned", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        const fs::path save = dir_ / (std::string(c.choice) + ".db");
        const fs::path analytics = dir_ / (std::string(c.choice) + ".jsonl");
        if (c.ownEverything) {
            engine::SqliteStore store(save.string());
            for (const std::string& key : keys) store.SetInt(key, 1);
            store.Save();
        }
        const std::string onSave = " --json --save '" + save.string() + "'";
        const Result r = Run(std::string("autoplay --levels 1 --level-seconds 60 --choice ") +
                             c.choice + onSave + " --analytics '" + analytics.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto events = JsonLines(r.out);
        std::vector<nlohmann::json> answers, presses;
        int levelNumber = -1;
        for (const auto& e : events) {
            if (e["event"] == "answer") answers.push_back(e);
            if (e["event"] == "press" && e["button"] != "Close") presses.push_back(e["button"]);
            if (e["event"] == "level_start") levelNumber = e["level_number"];
        }
        ASSERT_EQ(answers.size(), 1u) << r.out;
        EXPECT_EQ(presses, (std::vector<nlohmann::json>{"Play", c.pressed}));
        const nlohmann::json& answer = answers[0];
        EXPECT_EQ(answer["choice"], c.choice);
        EXPECT_EQ(answer["button"], c.pressed);
        EXPECT_EQ(answer["owned"], c.ownedAfter) << answer.dump();
        EXPECT_EQ(answer["answered"], c.answeredAfter) << answer.dump();
        {
            const engine::SqliteStore store(save.string());
            const std::string key = answer["key"];
            EXPECT_EQ(store.GetInt(key, 0), c.ownedAfter ? 1 : 0);
            EXPECT_EQ(store.GetInt(key + "_hasInteracted", 0), c.answeredAfter ? 1 : 0);
        }
        EXPECT_EQ(CountKind(JsonLinesOf(analytics), "LevelCompleted"), 1);
        const Result next = Run("autoplay --levels 1 --level-seconds 1" + onSave);
        ASSERT_EQ(next.exitCode, 0) << next.err;
        for (const auto& e : JsonLines(next.out))
            if (e["event"] == "level_start") {
                EXPECT_EQ(e["level_number"], levelNumber + 1) << "the level did not move on";
            }
    }
}

// Ten levels on a fresh save, the bot spending between runs as a player does: in the menu it buys
// upgrades through their buttons, cheapest first, and they show in the runs that follow (a higher
// starting value, a bigger money boost on the payout); after every keep it visits the shelter,
// which shows every collectible kept so far; and the save's money is what the runs paid, and the
// sales paid again, less what the purchases cost.
TEST_F(PuplineCommandTest, AutoplayBuysUpgradesAndVisitsTheShelter) {
    const std::map<std::string, std::string> raises = UpgradeRaises();
    ASSERT_FALSE(raises.empty()) << "the content has no upgrade";
    const fs::path save = dir_ / "upgrades.db";
    constexpr int kLevels = 10;
    std::vector<nlohmann::json> events;
    ASSERT_NO_FATAL_FAILURE(PlayAutoplay(
        "--levels " + std::to_string(kLevels) + " --seed 1 --save '" + save.string() + "'", kLevels,
        events));
    const auto& summary = events.back();

    struct Level {
        std::optional<int> startValue;
        std::optional<nlohmann::json> payout;
        std::string answer, key;
        std::vector<std::string> bought;  // what each purchase raises
        std::vector<nlohmann::json> shelters;
        int unlocks = 0;
    };
    std::vector<Level> levels(kLevels + 1);
    std::map<std::string, int> upgradeLevels;
    std::optional<nlohmann::json> lastMoney;
    long long spent = 0;
    int purchases = 0;
    for (const auto& e : events) {
        const std::string kind = e["event"];
        if (!e.contains("level") || !e["level"].is_number_integer()) continue;
        const int level = e["level"].get<int>();
        if (level < 1 || level > kLevels) continue;
        Level& l = levels[level];
        if (kind == "race_start") l.startValue = e["value"].get<int>();
        if (kind == "payout") l.payout = e;
        if (kind == "answer") {
            l.answer = e["button"];
            l.key = e["key"];
        }
        if (kind == "shelter") l.shelters.push_back(e);
        if (kind == "shelter_unlocked") ++l.unlocks;
        if (kind == "purchase") {
            SCOPED_TRACE(e.dump());
            ++purchases;
            spent += e["price"].get<int>();
            const std::string key = e["key"];
            EXPECT_EQ(e["upgrade_level"], ++upgradeLevels[key]) << "one level a purchase";
            ASSERT_TRUE(raises.count(key)) << "no UpgradeData in the content has this key";
            l.bought.push_back(raises.at(key));
            // The spend saved just before it, and never more than the money there was.
            ASSERT_TRUE(lastMoney);
            EXPECT_EQ((*lastMoney)["spent"], true);
            EXPECT_EQ((*lastMoney)["change"], -e["price"].get<int>());
            EXPECT_EQ((*lastMoney)["money"], e["money"]);
            EXPECT_GE(e["money"].get<int>(), 0);
        }
        if (kind == "money") lastMoney = e;
    }
    EXPECT_GE(purchases, 3);
    EXPECT_EQ(summary["purchases"], purchases);
    EXPECT_EQ(summary["money_spent"], spent);
    EXPECT_GT(summary["coins_thrown"].get<int>(), 0);
    EXPECT_GE(CountKind(events, "coins_landed"), 1);

    // Each upgrade shows in the run its menu bought it for: the starting value of the race and
    // the payout's boost grow with them, and stay put otherwise.
    int startRaises = 0, boostRaises = 0;
    long long earned = 0;
    std::set<std::string> kept;
    int visits = 0;
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE(level);
        const Level& l = levels[level];
        ASSERT_TRUE(l.startValue && l.payout);
        const auto& payout = *l.payout;
        const int amount = payout["amount"].get<int>();
        EXPECT_EQ(amount,
                  static_cast<int>(payout["value"].get<float>() * payout["boost"].get<float>()))
            << payout.dump();
        earned += l.answer == "Sell" ? 2LL * amount : amount;
        const auto count = [&](const char* asset) {
            return std::count(l.bought.begin(), l.bought.end(), asset);
        };
        startRaises += count("StartingUnitUpgrade");
        boostRaises += count("MoneyBoost");
        if (level > 1) {
            const Level& before = levels[level - 1];
            if (count("StartingUnitUpgrade")) {
                EXPECT_GT(*l.startValue, *before.startValue);
            } else {
                EXPECT_EQ(*l.startValue, *before.startValue);
            }
            const double boost = payout["boost"], boostBefore = (*before.payout)["boost"];
            if (count("MoneyBoost")) {
                EXPECT_GT(boost, boostBefore);
            } else {
                EXPECT_EQ(boost, boostBefore);
            }
            // The shelter after a keep, with everything kept so far.
            if (before.answer == "Keep") {
                ++visits;
                EXPECT_EQ(l.shelters.size(), 1u);
                for (const auto& shown : l.shelters) {
                    EXPECT_EQ(shown["owned"], static_cast<int>(kept.size()));
                    EXPECT_EQ(l.unlocks, shown["unlocking"]) << "the unlocks were waited for";
                }
            } else {
                EXPECT_TRUE(l.shelters.empty());
            }
        }
        if (l.answer == "Keep") kept.insert(l.key);
    }
    EXPECT_GE(startRaises, 1) << "the starting value was never bought";
    EXPECT_GE(boostRaises, 1) << "the money boost was never bought";
    EXPECT_GE(visits, 1);
    EXPECT_EQ(summary["shelter_visits"], visits);
    {
        const engine::SqliteStore store(save.string());
        EXPECT_EQ(store.GetInt("MoneyData_Value", -1), earned - spent);
        for (const auto& [key, level] : upgradeLevels)
            EXPECT_EQ(store.GetInt(key + "_LEVEL", -1), level) << key;
    }
    ASSERT_TRUE(lastMoney);
    EXPECT_EQ((*lastMoney)["money"], earned - spent);
}

TEST_F(PuplineCommandTest, AutoplayTextLinesAndScreenshots) {
    const fs::path shots = dir_ / "shots";
    const Result r = Run("autoplay --levels 1 --level-seconds 1 --size 270x480 --screenshots '" +
                         shots.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("level_start level=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary levels=1"), std::string::npos) << r.out;
    for (const char* name :
         {"level01-run.png", "level01-middle.png", "level01-end.png", "contact.png"}) {
        const std::string png = ReadBytes(shots / name);
        ASSERT_GT(png.size(), 8u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    }
}

// The screenshot tour: every screen of the loop pictured once a level by name, the third level
// failed for its Fail screen, and all the pictures on one contact sheet, in a grid of ten
// columns of 135 x 240 thumbnails.
TEST_F(PuplineCommandTest, AutoplayToursEveryScreenAndLaysThemOnAContactSheet) {
    const fs::path shots = dir_ / "tour";
    std::vector<nlohmann::json> events;
    ASSERT_NO_FATAL_FAILURE(PlayAutoplay(
        "--levels 3 --level-seconds 40 --size 270x480 --screenshots '" + shots.string() + "'", 3,
        events));
    std::vector<std::string> files;
    std::optional<nlohmann::json> sheet;
    for (const auto& e : events) {
        if (e["event"] != "screenshot") continue;
        const std::string file = fs::path(e["file"].get<std::string>()).filename().string();
        if (file == "contact.png")
            sheet = e;
        else
            files.push_back(file);
    }
    // Once a level each: no picture overwrites another.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size());
    for (const std::string& file : files) EXPECT_TRUE(fs::exists(shots / file)) << file;
    for (const char* screen :
         {"level01-menu", "level01-settings", "level01-run", "level01-stage1", "level01-stage2",
          "level01-gate", "level01-obstacle", "level01-ending", "level01-unboxing",
          "level01-sellkeep", "level01-cover", "level02-shelter", "level02-menu",
          "level02-upgrades", "level02-advert", "level03-fall", "level03-fail"})
        EXPECT_NE(std::find(files.begin(), files.end(), std::string(screen) + ".png"), files.end())
            << screen << " not among the pictures";
    // The failure is the tour's own choice: no --fail-level was given.
    const auto ends = std::count_if(events.begin(), events.end(), [](const nlohmann::json& e) {
        return e["event"] == "level_end" && e["reason"] == "fail";
    });
    EXPECT_EQ(ends, 1);

    ASSERT_TRUE(sheet) << "no contact sheet reported";
    EXPECT_EQ((*sheet)["pictures"], files.size());
    EXPECT_EQ((*sheet)["left_out"], 0);
    const std::string png = ReadBytes(shots / "contact.png");
    ASSERT_GT(png.size(), 24u);
    const auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return static_cast<int>(v);
    };
    const int rows = static_cast<int>(files.size() + 9) / 10;
    EXPECT_EQ(be32(16), 10 * (135 + 6) + 6);
    EXPECT_EQ(be32(20), rows * (240 + 34 + 6) + 6);
}

// --fail-level 0 turns the tour's failure off.
TEST_F(PuplineCommandTest, AutoplayTourFailsNothingWhenToldNone) {
    std::vector<nlohmann::json> events;
    ASSERT_NO_FATAL_FAILURE(
        PlayAutoplay("--levels 2 --fail-level 0 --level-seconds 40 --size "
                     "270x480 --screenshots '" +
                         (dir_ / "tour").string() + "'",
                     2, events));
    for (const auto& e : events) {
        if (e["event"] == "level_end") {
            EXPECT_EQ(e["reason"], "win") << e.dump();
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "tour" / "level02-fail.png"));
}

TEST_F(PuplineCommandTest, ScreenshotWritesAPng) {
    const fs::path file = dir_ / "preview.png";
    const Result r =
        Run("screenshot --preview --frames 5 --size 270x480 --out '" + file.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(file).substr(1, 3), "PNG");
    const Result outOfRange = Run("screenshot --scene 99 --out '" + file.string() + "'");
    EXPECT_NE(outOfRange.exitCode, 0);
    EXPECT_NE(outOfRange.err.find("--scene 99 is out of range"), std::string::npos)
        << "stderr: " << outOfRange.err << "\nstdout: " << outOfRange.out;
}

TEST_F(PuplineCommandTest, HelpAndWrongArguments) {
    const Result help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("pupline autoplay"), std::string::npos);

    const Result wrong = Run("autoplay --levels none");
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_NE(wrong.err.find("--levels takes a number"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("usage:"), std::string::npos) << wrong.err;
}

TEST_F(PuplineCommandTest, PlayWithoutADisplaySuggestsAutoplay) {
    const Result r = Run("play --save '" + (dir_ / "save.db").string() + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("autoplay"), std::string::npos) << r.err;
}

// Content with errors never starts the game: each command that runs it refuses with the report
// check-content prints, whatever else it would need (a display, a GL context) comes after.
TEST_F(PuplineCommandTest, CommandsThatRunTheGameRefuseContentWithErrors) {
    const fs::path content = dir_ / "content";
    fs::copy(PUPLINE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path pair = content / "game" / "run" / "prefabs" / "gate_pair.json";
    std::string text = ReadBytes(pair);
    const std::string left = "\"leftGate\": {\n            \"ref\": \"left/gate\"\n          }";
    ASSERT_NE(text.find(left), std::string::npos);
    text.replace(text.find(left), left.size(), "\"leftGate\": null");
    std::ofstream(pair, std::ios::binary) << text;

    const Result check = Run("check-content '" + content.string() + "'");
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("gate_pair.json:9: GatePair: GateArea.leftGate: required"),
              std::string::npos)
        << check.out;
    const std::string save = "--save '" + (dir_ / "save.db").string() + "'";
    for (const std::string& command : {"play " + save, "autoplay --levels 1 " + save,
                                       "screenshot --out '" + (dir_ / "shot.png").string() + "'"}) {
        SCOPED_TRACE(command);
        const Result r = Run(command + " --content '" + content.string() + "'");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind(check.out, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("does not start on content with errors"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
        EXPECT_EQ(r.out.find("autoplay"), std::string::npos) << r.out;
    }
}

}  // namespace

// A failed run as a player meets it: on the level the bot plays to lose, the value runs out, an
// obstacle fails the run, the runner goes limp, and "Try again" plays the same level again, which
// the bot then completes. Failing does not move the saved level on.
TEST_F(PuplineCommandTest, AutoplayFailsALevelTriesAgainAndCompletesIt) {
    const fs::path save = dir_ / "fail-save.db";
    std::vector<nlohmann::json> events;
    ASSERT_NO_FATAL_FAILURE(PlayAutoplay(
        "--levels 2 --fail-level 1 --level-seconds 60 --save '" + save.string() + "'", 2, events));

    std::vector<std::vector<std::string>> flow(3);
    std::vector<int> levelNumbers;
    std::vector<nlohmann::json> fails;
    for (const auto& e : events) {
        const std::string kind = e["event"];
        if (kind == "level_start") levelNumbers.push_back(e["level_number"].get<int>());
        if (kind == "fail") fails.push_back(e);
        if (!e.contains("level") || !e["level"].is_number_integer()) continue;
        const int level = e["level"].get<int>();
        if (level < 1 || level > 2) continue;
        if (kind == "state") flow[level].push_back("state " + e["name"].get<std::string>());
        if (kind == "press") flow[level].push_back("press " + e["button"].get<std::string>());
        if (kind == "level_end") flow[level].push_back("end " + e["reason"].get<std::string>());
    }
    EXPECT_EQ(flow[1], (std::vector<std::string>{"state Menu", "press Play", "state InGame",
                                                 "state Fail", "end fail", "press Try again"}));
    EXPECT_EQ(flow[2],
              (std::vector<std::string>{"state Menu", "press Play", "state InGame", "state Ending",
                                        "press Keep", "state Win", "end win"}));
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["level"], 1);
    EXPECT_EQ(fails[0]["value"], 0);
    EXPECT_EQ(fails[0]["ragdoll"], true) << "the runner falls as a ragdoll";
    EXPECT_GT(fails[0]["percent"].get<double>(), 0.0);
    ASSERT_EQ(levelNumbers.size(), 2u);
    EXPECT_EQ(levelNumbers[1], levelNumbers[0]) << "trying again plays the same level";
}
