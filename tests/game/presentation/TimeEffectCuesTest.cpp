// The run's moments that get a time effect: reaching the stage table's last stage during a run
// (not the first stage a level shows, not the others) and running into an obstacle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/DataBankFixture.h"
#include "game/presentation/MyTimeManager.h"
#include "game/presentation/PresentationEvents.h"
#include "game/presentation/TimeEffectCues.h"
#include "game/run/ObjectDataBank.h"
#include "game/run/RunEvents.h"

namespace {

using game::PresentationEvents;
using game::RunEvents;

// Fires stage and obstacle events by hand, counts the slow-motion and freeze-frame events that
// follow, and checks the time scale they produce. The counters are fed by listeners on shared
// events whose callbacks hold this fixture's address, so TearDown must remove them before the
// fixture goes.
class TimeEffectCuesTest : public testing_support::DataBankTest {
protected:
    game::TimeEffectCues* cues = nullptr;
    int slowMotions = 0, freezes = 0;
    engine::ActionList<const PresentationEvents::SlowMotion&>::ListenerId slow = 0;
    engine::ActionList<const PresentationEvents::FreezeFrame&>::ListenerId freeze = 0;

    void SetUp() override {
        DataBankTest::SetUp();
        slow = PresentationEvents::slowMotion().AddListener(
            [this](const PresentationEvents::SlowMotion&) { ++slowMotions; });
        freeze = PresentationEvents::freezeFrame().AddListener(
            [this](const PresentationEvents::FreezeFrame&) { ++freezes; });
        // Just the table's length matters here: seven stages make index 6 the last.
        auto& stages = MakeAsset<game::ObjectDataBank>(
            "Stages", [](game::ObjectDataBank& b) { b.objectDatasList.resize(7); });
        cues = &Create("Cues").AddComponent<game::TimeEffectCues>();
        cues->stages = &stages;
    }
    void TearDown() override {
        PresentationEvents::slowMotion().RemoveListener(slow);
        PresentationEvents::freezeFrame().RemoveListener(freeze);
        DataBankTest::TearDown();
    }
    // The event takes the new index first and the old one second, the reverse of this helper's
    // order.
    void Stage(int from, int index) { RunEvents::stageChanged().Invoke({index, from, "", 0}); }
};

TEST_F(TimeEffectCuesTest, OnlyReachingTheLastStageSlowsTime) {
    struct Case {
        int from, index, slowMotions;
    };
    // In turn: a level's first stage, a stage short of the last, no change, then the last stage
    // reached from its neighbour and by a jump.
    for (const Case& c :
         {Case{-1, 6, 0}, Case{4, 5, 0}, Case{6, 6, 0}, Case{5, 6, 1}, Case{2, 6, 1}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.index);
        slowMotions = 0;
        // No frame passes between cases, so an effect started by the one before would still be
        // marked as running.
        game::MyTimeManager::Instance().slowmo = false;
        Stage(c.from, c.index);
        EXPECT_EQ(slowMotions, c.slowMotions);
    }
    Step(1);
    EXPECT_LT(engine::Time::timeScale(), 1.0f) << "easing in";
    Step(120);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "and back out";

    cues->stages = nullptr;
    slowMotions = 0;
    Stage(5, 6);
    EXPECT_EQ(slowMotions, 0) << "without a stage table";
}

TEST_F(TimeEffectCuesTest, AnObstacleHitFreezesTimeAndADisabledCueListensNoMore) {
    RunEvents::obstacleHit().Invoke({});
    EXPECT_EQ(freezes, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The freeze has to run out while the time scale is 0, so its length can't be counted in
    // scaled time.
    Step(6);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    cues->hitDuration = 0;
    RunEvents::obstacleHit().Invoke({});
    EXPECT_EQ(freezes, 1);

    // Restored so that the disabled cue, not a zero duration, explains the unchanged count.
    cues->hitDuration = 0.1f;
    cues->SetEnabled(false);
    RunEvents::obstacleHit().Invoke({});
    Stage(5, 6);
    EXPECT_EQ(freezes, 1);
    EXPECT_EQ(slowMotions, 0);
}

}  // namespace
