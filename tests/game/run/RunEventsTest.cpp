// The run's milestones: each is announced once, where it happens, with what it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/run/RunEvents.h"
#include "game/run/RunSceneFixture.h"

namespace {

using game::RunEvents;
using testing_support::RunSceneTest;
using Action = game::EvolutionUnitManager::evolutionUnitAction;

// Everything announced while it lives, in order, one line a moment.
struct Journal {
    std::vector<std::string> lines;
    engine::ActionList<const RunEvents::RunnerPlaced&>::ListenerId placed =
        RunEvents::runnerPlaced().AddListener([this](const RunEvents::RunnerPlaced& e) {
            lines.push_back("placed length=" + std::to_string(e.track ? e.track->length() : -1));
        });
    engine::ActionList<const RunEvents::GateTaken&>::ListenerId gate =
        RunEvents::gateTaken().AddListener([this](const RunEvents::GateTaken& e) {
            lines.push_back("gate action=" + std::to_string(static_cast<int>(e.action)) +
                            " amount=" + std::to_string(e.amount) +
                            " lateral=" + std::to_string(static_cast<int>(e.lateral * 10)) +
                            " value=" + std::to_string(e.value));
        });
    engine::ActionList<const RunEvents::ObstacleHit&>::ListenerId obstacle =
        RunEvents::obstacleHit().AddListener([this](const RunEvents::ObstacleHit& e) {
            lines.push_back("obstacle value=" + std::to_string(e.value) +
                            " malus=" + std::to_string(e.malus) +
                            " lateral=" + std::to_string(static_cast<int>(e.lateral * 10)));
        });
    engine::ActionList<const RunEvents::PickupTaken&>::ListenerId pickup =
        RunEvents::pickupTaken().AddListener([this](const RunEvents::PickupTaken& e) {
            lines.push_back("pickup type=" + std::to_string(static_cast<int>(e.type)) +
                            " lateral=" + std::to_string(static_cast<int>(e.lateral * 10)));
        });
    engine::ActionList<const RunEvents::StageChanged&>::ListenerId stage =
        RunEvents::stageChanged().AddListener([this](const RunEvents::StageChanged& e) {
            lines.push_back("stage " + std::to_string(e.from) + "->" + std::to_string(e.index) +
                            " " + std::string(e.name) + " value=" + std::to_string(e.value));
        });
    engine::ActionList<const RunEvents::TrackEnded&>::ListenerId end =
        RunEvents::trackEnded().AddListener([this](const RunEvents::TrackEnded& e) {
            lines.push_back("end value=" + std::to_string(e.value));
        });
    ~Journal() {
        RunEvents::runnerPlaced().RemoveListener(placed);
        RunEvents::gateTaken().RemoveListener(gate);
        RunEvents::obstacleHit().RemoveListener(obstacle);
        RunEvents::pickupTaken().RemoveListener(pickup);
        RunEvents::stageChanged().RemoveListener(stage);
        RunEvents::trackEnded().RemoveListener(end);
    }
};

class RunEventsTest : public RunSceneTest {};

TEST_F(RunEventsTest, EachMomentIsAnnouncedOnceWithWhatItWas) {
    Journal journal;
    BuildFeedback();
    BuildTable({0, 10, 50});
    value->SetValue(5);
    engine::SceneObject& runner = BuildPlayer();
    // The left lane, through an ADD that crosses a threshold and a REMOVE that doesn't; a long
    // stay inside each box is still one contact.
    runner.transform().SetPosition({-2.5f, 0, 0});
    MakeGate(Action::ADD, 10, {-2.5f, 0, 5});
    MakeGate(Action::REMOVE, 3, {-2.5f, 0, 10});
    MakeGate(Action::ADD, 100, {2.5f, 0, 8});  // the other lane: never reached
    Step();
    Run(runner, 60, 0.25f);
    // Then along the track to its end, and on past it.
    engine::SplineFollower& follower = *player->controllerFollower;
    follower.SetEnabled(true);
    follower.followSpeed = 200;
    Step(120);

    const std::vector<std::string> expected = {
        "stage -1->0 Stage0 value=5",
        "placed length=200.000000",
        "stage 0->1 Stage1 value=15",
        "gate action=0 amount=10 lateral=-25 value=15",
        "gate action=1 amount=3 lateral=-25 value=12",
        "end value=12",
    };
    EXPECT_EQ(journal.lines, expected);
}

TEST_F(RunEventsTest, ObstaclesAndPickupsAreAnnouncedAsTheyAreMet) {
    BuildFeedback();
    BuildTable({0, 40});
    value->SetValue(50);
    engine::SceneObject& runner = BuildPlayer();
    Journal journal;
    // The right lane: a pickup, an obstacle that takes the value below the stage's threshold
    // (50 - 5 - 6 = 39) but leaves the stage shown for the next gate, a second pickup, the same
    // obstacle again; the other lane's obstacle is never reached.
    runner.transform().SetPosition({2.25f, 0, 0});
    MakePickup(game::DataCollectible::CollectibleType::DATA, {2.25f, 0, 4});
    MakeObstacle(6, {2.25f, 0, 8});
    MakePickup(game::DataCollectible::CollectibleType::VIRUS, {2.5f, 0, 12});
    MakeObstacle(6, {-2.25f, 0, 10});
    Step();
    Run(runner, 60, 0.25f);
    runner.transform().SetPosition({2.25f, 0, 6});
    Step();
    Run(runner, 20, 0.25f);

    const std::vector<std::string> expected = {
        "pickup type=0 lateral=22",
        "obstacle value=39 malus=6 lateral=22",
        "pickup type=1 lateral=25",
    };
    EXPECT_EQ(journal.lines, expected);
}

TEST_F(RunEventsTest, ALevelSetUpAgainAnnouncesItsTrackAndItsEndAgain) {
    BuildFeedback();
    BuildTable({0});
    value->SetValue(1);
    BuildPlayer();
    Journal journal;
    engine::SplineFollower& follower = *player->controllerFollower;
    follower.SetEnabled(true);
    follower.followSpeed = 400;
    Step(60);
    // The next level puts the runner back on a track: one end per track, not per set-up seen.
    player->Init(*track, 1);
    follower.SetEnabled(true);
    Step(60);
    const std::vector<std::string> expected = {
        "end value=1",
        "placed length=200.000000",
        "end value=1",
    };
    EXPECT_EQ(journal.lines, expected);
}

}  // namespace
