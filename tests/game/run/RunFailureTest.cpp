// A run fails on an obstacle hit that leaves no value: the Fail state is asked for, and the
// failure is announced only when the state machine took it.
#include "game/run/RunFailure.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/StateMachineFixture.h"
#include "game/run/RunEvents.h"

using namespace game;
using testing_support::StateMachineTest;

class RunFailureTest : public StateMachineTest {
protected:
    RunFailure* failure = nullptr;
    std::vector<RunEvents::RunFailed> failed;
    engine::ActionList<const RunEvents::RunFailed&>::ListenerId listener =
        RunEvents::runFailed().AddListener(
            [this](const RunEvents::RunFailed& e) { failed.push_back(e); });

    void SetUp() override {
        StateMachineTest::SetUp();
        AddGameTransitions();
        Add(inGame, fail);
        auto& machine = StartManager();
        auto& manager = Create("Transitions").AddComponent<StateTransitionManager>();
        manager.stateMachineManager = machine;
        manager.statesBank = {menu, inGame, win, fail, ending};
        failure = &Create("Failure").AddComponent<RunFailure>();
    }
    void TearDown() override {
        RunEvents::runFailed().RemoveListener(listener);
        StateMachineTest::TearDown();
    }
    static void Hit(int valueAfter) { RunEvents::obstacleHit().Invoke({valueAfter, 2, -2.25f}); }
};

TEST_F(RunFailureTest, AHitThatLeavesNoValueFailsTheRunFromTheGameOnly) {
    struct Case {
        const char* name;
        State* from;
        int valueAfter;
        bool fails;
    };
    const Case cases[] = {
        {"spent in the run", inGame, 0, true},
        {"negative in the run", inGame, -3, true},
        {"some value left", inGame, 1, false},
        {"spent in the menu", menu, 0, false},  // no Menu -> Fail: the request is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failed.clear();
        flow->StartTransition(menu);
        if (c.from != menu) flow->StartTransition(c.from);
        {
            engine::LogCapture refusals;  // the state machine logs a refused request
            Hit(c.valueAfter);
            EXPECT_EQ(refusals.Count(engine::LogLevel::Error), c.from == menu ? 1 : 0);
        }
        EXPECT_EQ(CurrentState(), c.fails ? fail : c.from);
        ASSERT_EQ(failed.size(), c.fails ? 1u : 0u);
        if (c.fails) {
            EXPECT_EQ(failed[0].value, c.valueAfter);
            EXPECT_EQ(failed[0].lateral, -2.25f);
        }
        // Reset the machine for the next case: Fail has no way out in this description.
        flow->Runner()->SetCurrentState(menu);
    }
}

TEST_F(RunFailureTest, ADisabledOrDestroyedFailureListensToNothing) {
    flow->StartTransition(inGame);
    failure->SetEnabled(false);
    Hit(0);
    EXPECT_EQ(CurrentState(), inGame);
    failure->SetEnabled(true);
    engine.DestroyImmediate(failure->object());
    Hit(0);
    EXPECT_EQ(CurrentState(), inGame);
    EXPECT_TRUE(failed.empty());
}
