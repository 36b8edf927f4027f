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
