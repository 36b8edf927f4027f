// The game end to end, headless: the authored content is loaded, the save is a SQLite file, the
// game scene boots and builds the saved level, and a simulated finger steers the runner along
// the track into the better gate of every row until the end. The value, the dog stage and the
// price tag follow each gate (and each barrier on the way). Then the level is won, the "process" is
// closed, and a second one on the same file builds the next level number.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "engine/ui/TextLabel.h"
#include "game/GameRegistry.h"
#include "game/GameTypes.h"
#include "game/framework/DataBank.h"
#include "game/framework/SaveData.h"
#include "game/framework/UnitConversion.h"
#include "game/levels/Level.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/Reset.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/StateMachineManager.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/EvolutionUnitTag.h"
#include "game/run/Gate.h"
#include "game/run/GateBounce.h"
#include "game/run/Obstacle.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"
#include "game/run/Ragdoll.h"
#include "game/run/RunEvents.h"

namespace {

using Action = game::EvolutionUnitManager::evolutionUnitAction;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540, kHeight = 960;

engine::TypeRegistry& Registry() {
    return testing_support::GameRegistry();
}

// One run of the application: its save file, its content and its engine, with the game scene.
struct Process {
    std::unique_ptr<engine::KeyValueStore> save;
    engine::AssetLibrary library;
    engine::ContentLoader loader{Registry(), library, {.logProblems = false}};
    std::unique_ptr<engine::Engine> engine;

    explicit Process(const std::string& savePath) {
        game::DataBank::ClearAllStoresForTests();
        save = engine::OpenSqliteStore(savePath);
        game::SaveData::SetStore(save.get());
        engine = std::make_unique<engine::Engine>();
    }
    ~Process() {
        engine->Shutdown();
        engine.reset();
        game::SaveData::SetStore(nullptr);
        game::DataBank::ClearAllStoresForTests();
    }

    // Loads the game's content and boots its scene; false (with the problems) when it can't.
    testing::AssertionResult Boot() {
        if (!loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game")) {
            return testing::AssertionFailure() << testing_support::AllProblems(loader);
        }
        const engine::SceneDescription* scene = loader.FindScene("game");
        if (!scene) return testing::AssertionFailure() << "no scene 'game'";
        engine::Screen::SetSize(kWidth, kHeight);
        engine->SetBuildList({*scene});
        engine::Input::Simulate();
        engine->Boot(0);
        return testing::AssertionSuccess();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
};

// A gate of the row ahead: where it will be across the track when the runner gets there, and
// the value it leaves.
struct Choice {
    float lateral = 0;
    int valueAfter = 0;
};

int Apply(const game::Gate& gate, int value) {
    const int amount = gate.gateValue;
    switch (gate._gateParameters._gateAction) {
        case Action::ADD:
            return value + amount;
        case Action::REMOVE:
            return std::max(0, value - amount);
        default:
            return value;
    }
}

class LevelPlayTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pupline_levelplay_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string SavePath() const { return (dir / "save.db").string(); }
};

TEST_F(LevelPlayTest, FingerSteersThroughTheGatesToTheEndAndTheNextRunLoadsTheSavedLevel) {
    {
        Process app(SavePath());
        ASSERT_TRUE(app.Boot());
        app.Step();

        // The scene start built level number 0, the first authored sub-level, and put the player
        // at its start with the level's starting value.
        game::LevelLoader& loader = *game::LevelLoader::Instance();
        game::Player& player = *game::Player::Instance();
        game::PlayerController& controller = *game::PlayerController::Instance();
        ASSERT_TRUE(loader.lastLevelData);
        EXPECT_EQ(loader.GetLevelNumber(), 0);
        engine::SceneObject& level = *loader.lastLevelData->levelInstance;
        EXPECT_EQ(level.name, "Level_1_1");
        EXPECT_EQ(loader.object().children().size(), 1u);
        engine::SplinePath& track = *level.GetComponent<game::Level>()->levelSpline;
        EXPECT_GT(track.length(), 150.0f);
        EXPECT_EQ(controller.mainFollower->path(), &track);
        EXPECT_FALSE(controller.mainFollower->enabled());
        EXPECT_EQ(player.GetplayerEvolutionUnitDataValue(), 5);
        EXPECT_EQ(loader._currentLevelTexts.at(0)->text(), "Level 1");
        EXPECT_EQ(game::SaveData::GetInt("CurrentLevelID", -1), 0);

        // The race starts as the in-game state will start it.
        player.StartRace();
        controller.OnGameEnter();
        app.Step();
        const int start = player.GetplayerEvolutionUnitDataValue();
        const engine::TextLabel& tagText = *game::EvolutionUnitTag::Instance().priceText;

        // The rows of gates, in track order.
        struct Row {
            double percent;
            std::vector<game::Gate*> gates;
        };
        std::vector<Row> rows;
        for (const auto& row : level.transform().Find("Gates")->object().children()) {
            Row r{track.Project(row->transform().position()),
                  row->GetComponentsInChildren<game::Gate>()};
            ASSERT_FALSE(r.gates.empty()) << row->name;
            rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a.percent < b.percent; });
        ASSERT_GE(rows.size(), 6u);

        engine::InputState& finger = engine::Input::Simulate();
        engine::SplineFollower& follower = *controller.mainFollower;
        const float speed = follower.followSpeed;
        ASSERT_GT(speed, 0.0f);
        float fingerX = kWidth / 2.0f;
        bool down = false;
        bool reachedEnd = false;
        follower.onEndReached.AddListener([&] { reachedEnd = true; });

        int expected = start;
        std::vector<int> stagesSeen{player.currentObjectIndex};
        size_t next = 0;
        int target = start;
        // The finger doesn't look out for the level's barriers: one it runs into takes its share
        // before the gate behind it, which is then aimed for from the value left.
        int obstaclesHit = 0;
        const auto hitListener = game::RunEvents::obstacleHit().AddListener(
            [&](const game::RunEvents::ObstacleHit& hit) {
                ++obstaclesHit;
                expected = hit.value;
            });
        for (int frame = 0; frame < 60 * 40 && !reachedEnd; ++frame) {
            const double at = follower.percent();
            // A row passed: the value is what its chosen gate leaves.
            if (next < rows.size() && at > rows[next].percent + 2.0 / track.length()) {
                EXPECT_EQ(player.GetplayerEvolutionUnitDataValue(), target) << "row " << next + 1;
                EXPECT_EQ(tagText.text(),
                          game::UnitConversion::ConvertNumber(static_cast<float>(target)) + "$");
                expected = target;
                ++next;
            }
            // Aim at the gate of the next row that leaves the most, where it will be on arrival;
            // with only losses ahead, keep to the middle between the lanes.
            float aim = 0;
            if (next < rows.size()) {
                const Row& row = rows[next];
                const float distance =
                    track.DistanceAtPercent(row.percent) - track.DistanceAtPercent(at);
                const engine::SplineSample across = track.Evaluate(row.percent);
                Choice best{0, expected};
                for (game::Gate* gate : row.gates) {
                    engine::Vector3 where = gate->transform().position();
                    if (auto* bounce = gate->GetComponentInParent<game::GateBounce>()) {
                        const engine::Vector3 local =
                            bounce->PositionAt(engine::Time::time() + distance / speed);
                        where = bounce->transform().TransformPoint(local);
                    }
                    const Choice c{engine::Vector3::Dot(where - across.position, across.right()),
                                   Apply(*gate, expected)};
                    if (c.valueAfter > best.valueAfter) best = c;
                }
                aim = best.lateral;
                target = best.valueAfter;
            }
            // Drag toward the aim; a finger at the screen's edge is lifted and put down again in
            // the middle (a press alone moves nothing).
            const float error = aim - follower.motionOffset.x;
            const float move = std::clamp(error * 6.0f, -8.0f, 8.0f);
            if (!down) {
                fingerX = kWidth / 2.0f;
                finger.PointerDown(0, {fingerX, kHeight * 0.3f});
                down = true;
            } else if (fingerX + move < 5 || fingerX + move > kWidth - 5) {
                finger.PointerUp(0, {fingerX, kHeight * 0.3f});
                down = false;
            } else {
                fingerX += move;
                finger.PointerMove(0, {fingerX, kHeight * 0.3f});
            }
            app.Step();
            if (player.currentObjectIndex != stagesSeen.back())
                stagesSeen.push_back(player.currentObjectIndex);
        }

        game::RunEvents::obstacleHit().RemoveListener(hitListener);
        EXPECT_GT(obstaclesHit, 0);
        ASSERT_TRUE(reachedEnd) << "the runner did not reach the end of the track";
        EXPECT_EQ(follower.percent(), 1.0);
        EXPECT_EQ(next, rows.size()) << "every row was passed";
        const int final = player.GetplayerEvolutionUnitDataValue();
        EXPECT_EQ(final, expected);
        EXPECT_EQ(tagText.text(),
                  game::UnitConversion::ConvertNumber(static_cast<float>(final)) + "$");
        // Playing well climbs through every dog stage, one after another.
        EXPECT_EQ(stagesSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(&player.GetObjectData(final), player.currentObjectData.get());
        app.Step(40);
        EXPECT_TRUE(player.objectModelList.at(6)->activeSelf());
        EXPECT_FALSE(player.objectModelList.at(5)->activeSelf());

        // The level is won; keeping the collectible moves the number on.
        loader.NextLevel();
        EXPECT_EQ(game::SaveData::GetInt("CurrentLevelID", -1), 1);
    }
    {
        Process app(SavePath());
        ASSERT_TRUE(app.Boot());
        app.Step();
        game::LevelLoader& loader = *game::LevelLoader::Instance();
        EXPECT_EQ(loader.GetLevelNumber(), 1);
        ASSERT_TRUE(loader.lastLevelData);
        EXPECT_EQ(loader.lastLevelData->levelInstance->name, "Level_1_2");
        EXPECT_EQ(loader._currentLevelTexts.at(0)->text(), "Level 2");
        EXPECT_EQ(
            game::PlayerController::Instance()->mainFollower->path(),
            loader.lastLevelData->levelInstance->GetComponent<game::Level>()->levelSpline.get());
    }
}

// Losing: with the value spent, the next obstacle fails the run. The runner stops, its limbs go
// limp and fall onto the ground in one piece, and the level is not moved on; the Fail screen's
// reload builds the same level again with the runner whole.
TEST_F(LevelPlayTest, AnObstacleHitWithNoValueLeftFailsTheRunAndTheRunnerFallsAsOne) {
    Process app(SavePath());
    ASSERT_TRUE(app.Boot());
    app.Step();
    game::StateTransitionManager& flow = game::StateTransitionManager::Instance();
    flow.SetState(game::States::InGame);
    app.Step();
    game::Player& player = *game::Player::Instance();
    game::PlayerController& controller = *game::PlayerController::Instance();
    game::Ragdoll& ragdoll = *app.engine->FindObjectOfType<game::Ragdoll>();
    ASSERT_EQ(ragdoll.parts.size(), 7u);
    EXPECT_FALSE(ragdoll.IsEnabled());
    std::vector<engine::Vector3> pose;
    for (engine::PhysicsBody* b : ragdoll.Bodies()) pose.push_back(b->transform().localPosition());

    const float torsoBefore = ragdoll.Root()->transform().position().y;
    // The value runs out, and an obstacle is put in the runner's way.
    player.playerEvolutionUnitData->SetValue(0);
    game::Obstacle* obstacle = app.engine->FindObjectOfType<game::Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    const engine::Transform& runner = player.transform();
    obstacle->transform().SetPosition(runner.position() + runner.forward() * 1.5f);
    obstacle->transform().SetRotation(runner.rotation());
    std::vector<game::RunEvents::RunFailed> failed;
    const auto listener = game::RunEvents::runFailed().AddListener(
        [&](const game::RunEvents::RunFailed& e) { failed.push_back(e); });
    app.Step(30);
    game::RunEvents::runFailed().RemoveListener(listener);

    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].value, 0);
    const auto* runnerState = flow.stateMachineManager->Runner()->CurrentState();
    EXPECT_EQ(runnerState, flow.StateFor(game::States::Fail));
    EXPECT_FALSE(controller.enabled()) << "the runner stops";
    EXPECT_TRUE(ragdoll.IsEnabled());
    app.Step(150);
    EXPECT_LT(ragdoll.Root()->transform().position().y, torsoBefore - 0.5f) << "it fell";
    for (engine::PhysicsBody* b : ragdoll.Bodies()) {
        SCOPED_TRACE(b->object().name);
        EXPECT_FALSE(b->isKinematic);
        EXPECT_GT(b->GetComponent<engine::Collider>()->bounds().min.y, -0.1f) << "on the ground";
        EXPECT_LT(b->velocity.magnitude(), 0.5f) << "at rest";
        if (const auto* joint = b->GetComponent<engine::BallJoint>()) {
            EXPECT_LT(testing_support::JointGap(*joint), 0.05f) << "still joined";
        }
    }
    EXPECT_EQ(game::SaveData::GetInt("CurrentLevelID", -1), 0) << "failing saves no progress";

    // Trying again: the same level, the runner whole and animated again.
    game::Reset* reset = nullptr;
    for (game::Reset* r : app.engine->FindObjectsOfType<game::Reset>())
        if (r->object().name == "TryAgainPanel") reset = r;
    ASSERT_NE(reset, nullptr);
    reset->RELOAD();
    app.Step(3);
    EXPECT_EQ(game::LevelLoader::Instance()->GetLevelNumber(), 0);
    game::Ragdoll& again = *app.engine->FindObjectOfType<game::Ragdoll>();
    EXPECT_FALSE(again.IsEnabled());
    const std::vector<engine::PhysicsBody*> bodies = again.Bodies();
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i]->transform().localPosition(), pose[i]);
}

}  // namespace
