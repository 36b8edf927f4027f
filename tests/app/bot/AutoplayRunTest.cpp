// The autoplay runner on the run's authored gate row (content/game/run) with the game's
// steering: the game's signals come out as events, the bot's finger steers through the
// PlayerController into the better gate of every row, and the end of the track ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/JsonLines.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/GameEventAdapter.h"
#include "app/bot/GateSteering.h"
#include "app/session/AppTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "game/DataBankFixture.h"
#include "game/framework/IntScriptableData.h"
#include "game/run/Gate.h"
#include "game/run/GateArea.h"
#include "game/run/Obstacle.h"
#include "game/run/ObstacleArea.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace {

namespace fs = std::filesystem;
using Action = game::EvolutionUnitManager::evolutionUnitAction;

// What the level's set-up and the in-game state will do before the race: the player on the
// scene's track at a starting value of 30, and the game's steering (a PlayerController on the
// runner, driving its controller follower) switched on.
struct TrackSetup : engine::Component {
    void OnStart() override {
        game::Player& player = *game::Player::Instance();
        auto* track = engine().Find("Track")->GetComponent<engine::SplinePath>();
        player.Init(*track, 30);
        engine::SceneObject& camera = engine().CreateObject("Camera");
        camera.tag = engine::Camera::MainCameraTag;
        camera.AddComponent<engine::Camera>();
        auto& steering = player.object().AddComponent<game::PlayerController>();
        steering.mainFollower = player.controllerFollower;
        steering.horizontalInputSensitivity = 100;
        steering.furthestLeftOffset = -4;
        steering.furthestRightOffset = 4;
        steering.canMove = true;
        player.controllerFollower->SetEnabled(true);
        player.controllerFollower->followSpeed = 12;
    }
};

class AutoplayRunTest : public testing_support::DataBankTest {
protected:
    engine::AssetLibrary library;
    engine::ContentLoader loader{engine::TypeRegistry::Global(), library, {.logProblems = false}};
    std::FILE* out = std::tmpfile();
    app::AutoplayEvents events{out, app::AutoplayEvents::Format::Json};

    void TearDown() override {
        DataBankTest::TearDown();
        std::fclose(out);
    }
    // Every event printed so far.
    std::vector<nlohmann::json> Printed() { return testing_support::JsonLines(out); }
    static std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& all,
                                              const std::string& kind) {
        std::vector<nlohmann::json> out;
        for (const auto& e : all)
            if (e["event"] == kind) out.push_back(e);
        return out;
    }

    void SetUp() override {
        DataBankTest::SetUp();
        engine::Screen::SetSize(540, 960);
        app::RegisterAppTypes();
        ASSERT_TRUE(loader.LoadFolder(fs::path(PUPLINE_CONTENT_DIR) / "game"));
        const engine::SceneDescription* gates = loader.FindScene("run_gates");
        ASSERT_NE(gates, nullptr);
        engine.SetBuildList({{"run_track", [this, gates](engine::Engine& e) {
                                  // Set up first, so its start runs before the player's.
                                  e.CreateObject("Setup").AddComponent<TrackSetup>();
                                  gates->build(e);
                              }}});
    }
};

TEST_F(AutoplayRunTest, BotTakesTheBetterGateOfEveryRowAndTheTrackEndsTheLevel) {
    app::Autoplay run(engine, events,
                      {.levels = 2, .seed = 5, .fps = 60, .levelSeconds = 30, .screenshotDir = {}});
    const app::AutoplaySummary summary = run.Run();
    const auto all = Printed();
    EXPECT_EQ(summary.levels, 2);
    if (std::getenv("AUTOPLAY_EVENTS"))
        for (const auto& e : all) std::printf("%s\n", e.dump().c_str());

    const auto ends = OfKind(all, "level_end");
    ASSERT_EQ(ends.size(), 2u);
    for (const auto& e : ends) EXPECT_EQ(e["reason"], "track_end") << e.dump();
    const auto trackEnds = OfKind(all, "track_end");
    ASSERT_EQ(trackEnds.size(), 2u);
    EXPECT_EQ(trackEnds[0]["level"], 1);
    EXPECT_EQ(trackEnds[1]["level"], 2);
    EXPECT_EQ(OfKind(all, "track").size(), 2u) << "one track a level, the reload's new one too";

    // Rows 1, 4 and 5 offer an ADD beside a REMOVE (20 | -15, 1500 | -400, -5000 | 1); rows 2
    // and 3 a single ADD (a random lane, a sweeping one), which the bot may or may not catch.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        std::vector<int> adds;
        int value = 0;
        for (const auto& g : OfKind(all, "gate")) {
            if (g["level"] != level) continue;
            EXPECT_EQ(g["op"], "add") << "took a REMOVE beside an ADD: " << g.dump();
            adds.push_back(g["amount"].get<int>());
            value = g["value"].get<int>();
        }
        const std::vector<int> pairs = {20, 1500, 1};
        std::vector<int> taken;
        for (int a : adds)
            if (a == 20 || a == 1500 || a == 1) taken.push_back(a);
        EXPECT_EQ(taken, pairs);
        EXPECT_GE(value, 30 + 20 + 1500 + 1);
    }
    // The value crossed stage thresholds: a stage change after the first stage shown.
    const auto stages = OfKind(all, "stage");
    EXPECT_TRUE(std::any_of(stages.begin(), stages.end(),
                            [](const nlohmann::json& s) { return s["from"].get<int>() >= 0; }));
    EXPECT_LT(summary.frames, 2u * 30u * 60u) << "a level ran out of time";
}

// The game's steering answers a finger slide about as dt squared; the bot plans through that
// response, so the runner's path, and with it every gate taken and the value after it, is the
// one of any frame rate.
TEST_F(AutoplayRunTest, TheBotTakesTheSameGatesAtEveryFrameRate) {
    std::vector<std::vector<std::string>> runs;
    for (float fps : {30.0f, 60.0f, 120.0f, 240.0f}) {
        SCOPED_TRACE(fps);
        const size_t before = Printed().size();
        app::Autoplay run(
            engine, events,
            {.levels = 2, .seed = 5, .fps = fps, .levelSeconds = 30, .screenshotDir = {}});
        run.Run();
        const auto all = Printed();
        std::vector<std::string> gates;
        for (size_t i = before; i < all.size(); ++i) {
            const auto& e = all[i];
            if (e["event"] != "gate") continue;
            // Not its side: the sweeping gate is met wherever it is on the frame of contact.
            gates.push_back(e["level"].dump() + " " + e["op"].get<std::string>() + " " +
                            e["amount"].dump() + " " + e["value"].dump());
        }
        EXPECT_GE(gates.size(), 6u) << "three pairs a level";
        runs.push_back(gates);
    }
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i], runs[0]) << "run " << i;
}

// The bot keeps the gates in order along the track and looks only near the runner; at every
// frame it must still see the row a look over every gate of the scene sees: its choice stands in
// the nearest row ahead, at the track distance and lane a projection onto the whole track gives,
// and no gate of that row is better.
TEST_F(AutoplayRunTest, EveryFrameTheBotSeesTheRowAFullLookSees) {
    app::Autoplay run(engine, events,
                      {.levels = 2, .seed = 5, .fps = 60, .levelSeconds = 30, .screenshotDir = {}});
    app::GateSteering& steering = run.steering();
    int frames = 0, chosen = 0;
    for (int level = 0; level < 2; ++level) {
        run.StartLevel();
        for (; run.LevelPlaying(); run.PlayFrame(), ++frames) {
            const auto* controller = engine.FindObjectOfType<game::PlayerController>();
            const engine::SplineFollower* runner =
                controller ? controller->mainFollower.get() : nullptr;
            if (!runner || !runner->path()) {
                EXPECT_FALSE(steering.Choose(engine)) << "frame " << frames;
                continue;
            }
            const engine::SplineFollower& follower = *runner;
            const engine::SplinePath& path = *follower.path();
            const float here = path.DistanceAtPercent(follower.percent());
            struct Seen {
                game::Gate* gate;
                float distance, lateral;
            };
            std::vector<Seen> ahead;
            for (game::Gate* gate : engine.FindObjectsOfType<game::Gate>()) {
                if (!gate->isGateActive || !gate->object().activeInHierarchy()) continue;
                const engine::Vector3 at = gate->transform().position();
                const double percent = path.Project(at);
                const float distance = path.DistanceAtPercent(percent) - here;
                const engine::SplineSample s = path.Evaluate(percent);
                if (distance > 0)
                    ahead.push_back(
                        {gate, distance, engine::Vector3::Dot(at - s.position, s.right())});
            }
            const std::optional<app::GateChoice> choice = steering.Choose(engine);
            ASSERT_EQ(choice.has_value(), !ahead.empty()) << "frame " << frames;
            if (!choice) continue;
            ++chosen;
            float nearest = ahead.front().distance;
            for (const Seen& g : ahead) nearest = std::min(nearest, g.distance);
            const auto it = std::find_if(ahead.begin(), ahead.end(), [&](const Seen& g) {
                return g.gate == choice->gate.get();
            });
            ASSERT_NE(it, ahead.end()) << "frame " << frames;
            EXPECT_LE(it->distance, nearest + steering.rowDepth) << "frame " << frames;
            EXPECT_NEAR(choice->distance, it->distance, 1e-3) << "frame " << frames;
            EXPECT_NEAR(choice->lateral, it->lateral, 1e-3) << "frame " << frames;
            for (const Seen& g : ahead) {
                if (g.distance > nearest + steering.rowDepth) continue;
                EXPECT_FALSE(app::GateSteering::Better(*g.gate, *choice->gate))
                    << "frame " << frames;
            }
        }
        run.FinishLevel();
    }
    EXPECT_GT(chosen, frames / 2) << "the bot had a gate ahead most of the way";
}

// A weaker hand misses rows: drawn once a row, from the run's seed, it then goes for the row's
// worse gate (the REMOVE beside an ADD) or holds its lane. Poor misses more than average, and
// the perfect hand none.
TEST_F(AutoplayRunTest, AWeakerSkillMissesMoreRowsAndTakesTheWorseGateOfAPair) {
    struct Outcome {
        int missed = 0, removes = 0;
    };
    const auto play = [&](app::Skill skill) {
        const size_t before = Printed().size();
        app::Autoplay run(engine, events,
                          {.levels = 4,
                           .seed = 5,
                           .fps = 60,
                           .levelSeconds = 30,
                           .screenshotDir = {},
                           .skill = skill});
        run.Run();
        Outcome o;
        o.missed = run.steering().missedRows();
        const auto all = Printed();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i]["event"] == "gate") o.removes += all[i]["op"] == "remove" ? 1 : 0;
        return o;
    };
    const Outcome perfect = play(app::Skill::Perfect);
    const Outcome average = play(app::Skill::Average);
    const Outcome poor = play(app::Skill::Poor);
    EXPECT_EQ(perfect.missed, 0);
    EXPECT_EQ(perfect.removes, 0);
    EXPECT_GT(average.missed, 0);
    EXPECT_GT(poor.missed, average.missed);
    EXPECT_GT(poor.removes, 0);
    EXPECT_GE(poor.removes, average.removes);
}

// One row of two ADD gates 30 units down the track, the right one guarded by a barrier 5 units
// in front of it (or not): the bot runs into the barrier only when the right gate still gives
// more than the left after the barrier's tenth and malus.
TEST_F(AutoplayRunTest, TheBotTakesAnObstacleOnlyWhenTheGateBehindItIsWorthIt) {
    struct Case {
        int right;
        int malus;  // -1: no barrier
        const char* side;
        size_t obstacles;
    };
    const Case cases[] = {
        {60, 2, "right", 1},   // 50 more than the left; the barrier takes about 5
        {20, 15, "left", 0},   // 10 more; the barrier would take more than that
        {20, -1, "right", 0},  // the same row unguarded
    };
    const engine::SceneDescription* gates = loader.FindScene("run_gates");
    ASSERT_NE(gates, nullptr);
    const engine::Prefab* pair = loader.FindPrefab("GatePair");
    const engine::Prefab* barrier = loader.FindPrefab("ObstacleBarrier");
    ASSERT_TRUE(pair && barrier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        engine.SetBuildList(
            {{"guarded_row", [&](engine::Engine& e) {
                  e.CreateObject("Setup").AddComponent<TrackSetup>();
                  gates->build(e);
                  e.DestroyImmediate(*e.Find("Gates"));
                  engine::Engine::CreationScope scope(e);
                  auto& row = *e.Instantiate(*pair, {0, 0, 30}, {}).GetComponent<game::GateArea>();
                  row.leftGateParameters = game::Gate::GateParameters{};
                  row.leftGateParameters._evolutionUnitValue = 10;
                  row.rightGateParameters = row.leftGateParameters;
                  row.rightGateParameters._evolutionUnitValue = c.right;
                  if (c.malus < 0) return;
                  engine::SceneObject& guard = e.Instantiate(*barrier, {0, 0, 25}, {});
                  auto& area = *guard.GetComponent<game::ObstacleArea>();
                  area.isCentered = false;
                  area.myObstacleSide = game::Gate::gateSide::RIGHT;
                  area.obstacleTransform->GetComponent<game::Obstacle>()->unitMalus = c.malus;
              }}});
        const size_t before = Printed().size();
        app::Autoplay run(
            engine, events,
            {.levels = 1, .seed = 5, .fps = 60, .levelSeconds = 20, .screenshotDir = {}});
        run.Run();
        const auto all = Printed();
        const std::vector<nlohmann::json> mine(all.begin() + static_cast<std::ptrdiff_t>(before),
                                               all.end());
        const auto taken = OfKind(mine, "gate");
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0]["side"], c.side);
        const auto hits = OfKind(mine, "obstacle");
        ASSERT_EQ(hits.size(), c.obstacles);
        if (c.obstacles == 0) continue;
        EXPECT_EQ(hits[0]["side"], "right");
        EXPECT_EQ(hits[0]["malus"], c.malus);
        EXPECT_EQ(taken[0]["value"], hits[0]["value"].get<int>() + c.right);
    }
}

TEST_F(AutoplayRunTest, ScreenshotMomentsAreTheFirstGateStageChangesAndTheTrackEnd) {
    app::AutoplayEvents counting(nullptr);
    app::GameEventAdapter adapter(counting);
    engine.Boot(0);
    Step();  // the set-up puts the runner on the track
    adapter.BeginLevel(1);
    adapter.StartLevel(engine);
    // Steered by hand: the left lane through Row1 (an ADD), then the right lane (Row4's REMOVE
    // and Row5's ADD); the fixed lanes make at least three gates.
    auto* controller = engine.FindObjectOfType<game::PlayerController>();
    ASSERT_NE(controller, nullptr);
    engine::SplineFollower* follower = controller->mainFollower.get();
    ASSERT_NE(follower, nullptr);
    std::vector<std::string> moments;
    for (int i = 0; i < 60 * 8 && !adapter.trackEnded(); ++i) {
        follower->motionOffset.x = follower->percent() < 0.3 ? -2.5f : 2.5f;
        Step();
        for (auto& m : counting.TakeScreenshotRequests()) moments.push_back(m);
    }
    ASSERT_TRUE(adapter.trackEnded());
    ASSERT_GE(counting.Count("gate"), 3);
    ASSERT_NE(std::find(moments.begin(), moments.end(), "gate"), moments.end())
        << "the first gate is worth a picture";
    EXPECT_EQ(std::count(moments.begin(), moments.end(), "gate"), 1) << "only the first";
    EXPECT_EQ(moments.back(), "track_end");
    EXPECT_EQ(counting.Count("track_end"), 1);
}

struct RankCase {
    Action a;
    int amountA;
    Action b;
    int amountB;
    bool aBetter;
};

// "Add5VsAdd30": the two gates of the case, in the order they are ranked.
std::string RankCaseName(const ::testing::TestParamInfo<RankCase>& info) {
    auto gate = [](Action action, int amount) {
        switch (action) {
            case Action::ADD:
                return "Add" + std::to_string(amount);
            case Action::REMOVE:
                return "Remove" + std::to_string(amount);
            case Action::MULTIPLY:
                return "Multiply" + std::to_string(amount);
            case Action::DIVIDE:
                return "Divide" + std::to_string(amount);
        }
        return "Action" + std::to_string(static_cast<int>(action)) + "_" + std::to_string(amount);
    };
    const RankCase& c = info.param;
    return gate(c.a, c.amountA) + "Vs" + gate(c.b, c.amountB);
}

class GateRankTest : public testing_support::EngineTest,
                     public ::testing::WithParamInterface<RankCase> {};

TEST_P(GateRankTest, BetterGate) {
    const RankCase c = GetParam();
    auto make = [&](Action action, int amount) -> game::Gate& {
        auto& g = Create("Gate").AddComponent<game::Gate>();
        g._gateParameters._gateAction = action;
        g.gateValue = amount;
        return g;
    };
    game::Gate& a = make(c.a, c.amountA);
    game::Gate& b = make(c.b, c.amountB);
    EXPECT_EQ(app::GateSteering::Better(a, b), c.aBetter);
    EXPECT_FALSE(app::GateSteering::Better(a, b) && app::GateSteering::Better(b, a));
}

INSTANTIATE_TEST_SUITE_P(Ranking, GateRankTest,
                         ::testing::Values(RankCase{Action::ADD, 1, Action::REMOVE, 1, true},
                                           RankCase{Action::REMOVE, 1000, Action::ADD, 1, false},
                                           RankCase{Action::ADD, 5, Action::ADD, 30, false},
                                           RankCase{Action::ADD, 30, Action::ADD, 5, true},
                                           RankCase{Action::REMOVE, 3, Action::REMOVE, 9, true},
                                           RankCase{Action::REMOVE, 9, Action::REMOVE, 3, false},
                                           RankCase{Action::MULTIPLY, 2, Action::REMOVE, 1, true},
                                           RankCase{Action::ADD, 1, Action::DIVIDE, 50, true},
                                           RankCase{Action::MULTIPLY, 3, Action::DIVIDE, 2, true},
                                           RankCase{Action::ADD, 7, Action::ADD, 7, false}),
                         RankCaseName);

class FailChoiceTest : public testing_support::EngineTest {};

// Steering to fail: the choice that leaves the least value, then the one running into more
// obstacles, then the worse gate.
TEST_F(FailChoiceTest, ChoiceToFailLeavesTheLeastValue) {
    struct Side {
        Action action;
        int amount;
        int obstacles;
        int64_t outcome;
    };
    struct Case {
        const char* name;
        Side a, b;
        bool aPreferred;
    };
    const Case cases[] = {
        {"less value left", {Action::ADD, 30, 0, 0}, {Action::REMOVE, 10, 2, 5}, true},
        {"more value left", {Action::REMOVE, 10, 0, 12}, {Action::ADD, 60, 0, 8}, false},
        {"as much left, more obstacles", {Action::ADD, 60, 1, 0}, {Action::REMOVE, 20, 0, 0}, true},
        {"as much left, as many obstacles",
         {Action::ADD, 60, 1, 0},
         {Action::REMOVE, 20, 1, 0},
         false},
        {"the same in every way", {Action::ADD, 7, 1, 3}, {Action::ADD, 7, 1, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto choice = [&](const Side& side) {
            auto& g = Create("Gate").AddComponent<game::Gate>();
            g._gateParameters._gateAction = side.action;
            g.gateValue = side.amount;
            app::GateChoice choice;
            choice.gate = &g;
            choice.obstacles = side.obstacles;
            choice.outcome = side.outcome;
            return choice;
        };
        const app::GateChoice a = choice(c.a), b = choice(c.b);
        EXPECT_EQ(app::GateSteering::PreferredToFail(a, b), c.aPreferred);
        EXPECT_FALSE(app::GateSteering::PreferredToFail(a, b) &&
                     app::GateSteering::PreferredToFail(b, a));
    }
}

}  // namespace
