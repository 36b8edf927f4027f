// Obstacles and pickups: what a hit costs and how often, the lane an obstacle area puts its
// obstacle in, a pickup's actions on every touch, and the content errors of a bad malus.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "game/GameRegistry.h"
#include "game/run/DataCollectible.h"
#include "game/run/Obstacle.h"
#include "game/run/ObstacleArea.h"
#include "game/run/RunEvents.h"
#include "game/run/RunSceneFixture.h"

namespace {

using game::DataCollectible;
using game::Gate;
using game::Obstacle;
using game::ObstacleArea;
using game::RunEvents;
using testing_support::kNegative;
using testing_support::RunSceneTest;

// Adds recorders for the value assignments and for the two run events. The event lists are reached
// through static calls and are not part of the scene, so the fixture must sign off from them
// itself.
class ObstacleTest : public RunSceneTest {
protected:
    std::vector<int> seen;  // every value assignment subscribers were told about
    std::vector<RunEvents::ObstacleHit> hits;
    std::vector<RunEvents::PickupTaken> pickups;
    // Registered while the fixture is being constructed. The vectors the listeners fill are
    // declared above them and so already exist.
    engine::ActionList<const RunEvents::ObstacleHit&>::ListenerId hitListener =
        RunEvents::obstacleHit().AddListener(
            [this](const RunEvents::ObstacleHit& e) { hits.push_back(e); });
    engine::ActionList<const RunEvents::PickupTaken&>::ListenerId pickupListener =
        RunEvents::pickupTaken().AddListener(
            [this](const RunEvents::PickupTaken& e) { pickups.push_back(e); });

    void TearDown() override {
        // The listeners hold this fixture's pointer, so they have to be removed before the fixture
        // is gone, or a later event would call into a dead object.
        RunEvents::obstacleHit().RemoveListener(hitListener);
        RunEvents::pickupTaken().RemoveListener(pickupListener);
        RunSceneTest::TearDown();
    }

    // The order matters: the value is set before the player is built, and the recorder is
    // subscribed last, so seen starts out empty.
    engine::SceneObject& Scene(int start) {
        BuildFeedback();
        BuildTable({0});
        value->SetValue(start);
        engine::SceneObject& runner = BuildPlayer();
        value->OnValueChange().Subscribe(
            game::Handler<const int&>(this, 1, [this](const int& v) { seen.push_back(v); }));
        return runner;
    }

    // Back before the thing at z = 5, and through it again.
    void RunThroughAgain(engine::SceneObject& runner) {
        runner.transform().SetPosition({0, 0, 0});
        // A frame at the start position ends the old contact, so that the next run counts as a new
        // entry.
        Step();
        Run(runner, 30);
    }
};

TEST_F(ObstacleTest, AHitTakesTheTenthThenTheMalusWithTheWholeFeedbackTwiceAndOnlyOnce) {
    struct Case {
        int start;
        std::vector<int> assignments;  // the tenth's, then the malus's (and the clamp's)
    };
    // Two changes in a row, where the second works on the result of the first: 25 loses its tenth
    // of 2 and is 23, then the malus of 2 makes it 21. From 1 the tenth is 0, and the malus gives
    // -1, which is clamped to 0.
    const Case cases[] = {
        {25, {23, 21}},
        {5, {3}},      // a tenth of 0 changes nothing, but its feedback still plays
        {1, {-1, 0}},  // the malus alone would go below 0
        {1234, {1111, 1109}},
    };
    engine::SceneObject& runner = Scene(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        value->SetValue(c.start);
        // One runner serves all cases and ended the last one beyond the obstacle, so it has to go
        // back first.
        runner.transform().SetPosition({0, 0, 0});
        Obstacle& obstacle = MakeObstacle(2, {-0.2f, 0, 5});
        int onHitValue = -1;
        int onHitRuns = 0;
        // Reads the value at the moment the actions run, which is the only way to see that they
        // come before both changes.
        obstacle.onHit.AddListener([&] {
            ++onHitRuns;
            onHitValue = value->Value();
        });
        Step();
        // Drops the entry that the case's own SetValue() made.
        seen.clear();
        hits.clear();
        engine::Haptics::ClearRecorded();

        Run(runner, 30);
        EXPECT_EQ(seen, c.assignments);
        EXPECT_EQ(value->Value(), c.assignments.back());
        EXPECT_EQ(onHitRuns, 1);
        EXPECT_EQ(onHitValue, c.start) << "the actions run before the value changes";
        // One pulse for the tenth, even if that is 0, and one for the malus.
        EXPECT_EQ(MediumPulses(), 2u);
        EXPECT_FALSE(obstacle.isObstacleActive);
        EXPECT_TRUE(obstacle.object().activeSelf()) << "the obstacle stays where it stands";
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].value, c.assignments.back());
        EXPECT_EQ(hits[0].malus, 2);
        // The loss actually suffered by both changes, after the clamp: 4 from a start of 25, but
        // only 1 from a start of 1, although the malus is 2.
        EXPECT_EQ(hits[0].taken, c.start - c.assignments.back());
        // The obstacle's x as seen from the runner, which runs along x = 0.
        EXPECT_NEAR(hits[0].lateral, -0.2f, 1e-4f);

        // Spent: a second run through it changes nothing.
        RunThroughAgain(runner);
        EXPECT_EQ(value->Value(), c.assignments.back());
        EXPECT_EQ(onHitRuns, 1);
        EXPECT_EQ(MediumPulses(), 2u);
        EXPECT_EQ(hits.size(), 1u);
        // The obstacle's listener refers to locals of this iteration, so the obstacle goes before
        // they do. A spent one would also stand in the same place as the next.
        engine.DestroyImmediate(obstacle.object());
    }
}

TEST_F(ObstacleTest, OnlyThePlayerTagHitsIt) {
    engine::SceneObject& runner = Scene(40);
    Obstacle& obstacle = MakeObstacle(2);
    runner.tag = "Untagged";
    Run(runner, 30);
    EXPECT_EQ(value->Value(), 40);
    EXPECT_TRUE(obstacle.isObstacleActive);
    EXPECT_TRUE(hits.empty());

    runner.tag = "Player";
    RunThroughAgain(runner);
    // 40 loses its tenth of 4 and then the malus of 2. The untagged pass before it did not use the
    // obstacle up.
    EXPECT_EQ(value->Value(), 34);
    EXPECT_FALSE(obstacle.isObstacleActive);
}

// Unlike a gate's amount, which wraps, the negated malus stops at INT_MAX when given INT_MIN. A
// negative malus turns into a gain.
TEST_F(ObstacleTest, AMalusThatCannotBeNegatedNeverOverflows) {
    EXPECT_EQ(Obstacle::MalusChange(2), -2);
    EXPECT_EQ(Obstacle::MalusChange(0), 0);
    EXPECT_EQ(Obstacle::MalusChange(-3), 3);
    EXPECT_EQ(Obstacle::MalusChange(std::numeric_limits<int>::max()),
              -std::numeric_limits<int>::max());
    EXPECT_EQ(Obstacle::MalusChange(std::numeric_limits<int>::min()),
              std::numeric_limits<int>::max());

    // Starting from 0 the tenth is 0 as well, so adding INT_MAX just fits into the range.
    engine::SceneObject& runner = Scene(0);
    MakeObstacle(std::numeric_limits<int>::min());
    Run(runner, 30);
    EXPECT_EQ(value->Value(), std::numeric_limits<int>::max());
}

TEST_F(ObstacleTest, EachObstacleStartsItsIdleAtItsOwnOffset) {
    std::set<float> offsets;
    for (int i = 0; i < 50; ++i) {
        const Obstacle& obstacle = MakeObstacle(2);
        const float offset = obstacle.myAnimator->GetFloat("offset");
        EXPECT_GE(offset, 0.0f);
        EXPECT_LE(offset, 2.0f);
        offsets.insert(offset);
    }
    // The offsets are random floats, so a few repeats are tolerated, but a shared or constant
    // offset is not.
    EXPECT_GT(offsets.size(), 40u);

    engine::LogCapture capture;
    MakeObstacle(2, {0, 0, 5}, /*withAnimator=*/false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Animator"));
}

class ObstacleAreaTest : public ObstacleTest {
protected:
    // An area with its obstacle authored at (0.3, 1, 6).
    ObstacleArea& MakeArea(Gate::gateSide side, bool random, bool centred) {
        // The obstacle is placed when this scope ends on return, by which time the side and both
        // flags are set.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& root = Create("Area");
        engine::SceneObject& obstacle = Create("Obstacle", &root.transform());
        obstacle.transform().SetLocalPosition({0.3f, 1, 6});
        auto& area = root.AddComponent<ObstacleArea>();
        area.obstacleTransform = &obstacle;
        area.myObstacleSide = side;
        area.isRandomSide = random;
        area.isCentered = centred;
        return area;
    }
    static float X(const ObstacleArea& area) {
        return area.obstacleTransform->transform().localPosition().x;
    }
};

TEST_F(ObstacleAreaTest, PutsItsObstacleInItsLaneUnlessCentred) {
    struct Case {
        Gate::gateSide side;
        bool centred;
        float x;
    };
    // Only x may change: the height of 1 and the depth of 6 stay as authored. An obstacle that is
    // centred, or whose side is not a lane, keeps its 0.3 too.
    const Case cases[] = {
        {Gate::gateSide::LEFT, false, -2.25f},
        {Gate::gateSide::RIGHT, false, 2.25f},
        {Gate::gateSide::RIGHT, true, 0.3f},
        {static_cast<Gate::gateSide>(2), false, 0.3f},  // no lane: left where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        const ObstacleArea& area = MakeArea(c.side, false, c.centred);
        EXPECT_EQ(area.obstacleTransform->transform().localPosition(),
                  (engine::Vector3{c.x, 1, 6}));
        EXPECT_EQ(area.myObstacleSide, c.side);
    }
}

TEST_F(ObstacleAreaTest, ARandomSideIsDrawnEvenWhenCentredAndPlacedWhenNot) {
    int drawn[2] = {0, 0};
    for (int i = 0; i < 200; ++i) {
        // Being centred skips the placing but not the draw, so the side still changes while x
        // stays at 0.3.
        const ObstacleArea& centred = MakeArea(Gate::gateSide::LEFT, true, true);
        EXPECT_EQ(X(centred), 0.3f);
        ++drawn[static_cast<int>(centred.myObstacleSide)];
        const ObstacleArea& placed = MakeArea(Gate::gateSide::LEFT, true, false);
        EXPECT_EQ(X(placed), placed.myObstacleSide == Gate::gateSide::LEFT ? -2.25f : 2.25f);
    }
    EXPECT_GT(drawn[0], 70);
    EXPECT_GT(drawn[1], 70);

    engine::LogCapture capture;
    {
        engine::Engine::CreationScope scope(engine);
        // This area has no obstacle to move. With isCentered off it tries to place one, and that
        // must end in a single logged error.
        Create("Empty").AddComponent<ObstacleArea>().isCentered = false;
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

// A pickup has no spent state of its own, unlike an obstacle. It keeps reacting to each new entry
// until something hides it, and it touches neither the value nor the feedback.
TEST_F(ObstacleTest, APickupRunsItsActionsOnEveryTouchAndLeavesTheValueAlone) {
    engine::SceneObject& runner = Scene(30);
    DataCollectible& pickup = MakePickup(DataCollectible::CollectibleType::VIRUS, {0.5f, 0, 5});
    int runs = 0;
    pickup.onTriggered.AddListener([&] { ++runs; });
    runner.tag = "Untagged";
    Run(runner, 30);
    EXPECT_EQ(runs, 0);

    runner.tag = "Player";
    RunThroughAgain(runner);
    RunThroughAgain(runner);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(value->Value(), 30);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(MediumPulses(), 0u);
    ASSERT_EQ(pickups.size(), 2u);
    EXPECT_EQ(pickups[1].type, DataCollectible::CollectibleType::VIRUS);
    EXPECT_NEAR(pickups[1].lateral, 0.5f, 1e-4f);

    // Hidden by its own actions, it is touched no more.
    pickup.onTriggered.AddListener([&] { pickup.object().SetActive(false); });
    RunThroughAgain(runner);
    RunThroughAgain(runner);
    // On the third pass the counter runs and the second action hides the pickup. The fourth pass
    // then finds nothing to touch.
    EXPECT_EQ(runs, 3);
}

TEST_F(ObstacleTest, APickupOfNoKnownTypeFailsAfterItsActions) {
    engine::SceneObject& runner = Scene(30);
    // 7 is not one of the types. The type is looked at only after the actions have run, so the run
    // is counted but no pickup event is sent.
    DataCollectible& pickup = MakePickup(static_cast<DataCollectible::CollectibleType>(7));
    int runs = 0;
    pickup.onTriggered.AddListener([&] { ++runs; });
    engine::LogCapture capture;
    Run(runner, 30);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "not a type"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(pickups.empty());
}

TEST(ObstacleContent, AMalusBelowZeroIsAnErrorOfTheField) {
    struct Case {
        const char* malus;
        const char* message;  // nullptr: no problem
    };
    // The smallest int gets a message of its own, because its negation does not fit into an int.
    // Other negative numbers are reported as out of range.
    const Case cases[] = {
        {"0", nullptr},
        {"25", nullptr},
        {"-1", "0 or more; got -1"},
        {"-2147483648", "has no negation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.malus);
        engine::AssetLibrary library;
        // Logging is off because the errors are expected here and are read from the loader
        // instead.
        engine::ContentLoader loader{
            testing_support::GameRegistry(), library, {.logProblems = false}};
        // The line breaks are part of the test: they put unitMalus on the fourth line, which is
        // the line the problem must report.
        const std::string doc =
            std::string(
                "{\"template\": {\"name\": \"Barrier\", \"components\": [\n"
                "  {\"type\": \"Animator\", \"id\": \"idle\"},\n"
                "  {\"type\": \"Obstacle\", \"fields\": {\"myAnimator\": {\"ref\": "
                "\"idle\"},\n"
                "    \"unitMalus\": ") +
            c.malus + "}}]}}";
        const bool loaded = loader.Load({{"test/barrier.json", doc}});
        if (!c.message) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(loader.errorCount(), 0u);
            continue;
        }
        EXPECT_FALSE(loaded);
        ASSERT_EQ(loader.errorCount(), 1u);
        const engine::ContentProblem& p = loader.problems().back();
        EXPECT_EQ(p.file, "test/barrier.json");
        EXPECT_EQ(p.line, 4);
        EXPECT_EQ(p.field, "Obstacle.unitMalus");
        EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    }
}

}  // namespace
