// The game's state requests: by asset and by name, at once and delayed in scaled time.
#include "game/levels/StateTransitionManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "game/levels/state_machine/StateMachineFixture.h"

using namespace game;
using testing_support::StateMachineTest;

// Puts a running state machine in InGame and gives a request manager the machine's manager and a
// bank of five states. The tests then call SetState with a state asset or a States value,
// optionally with a delay, step frames and check the current state. The base set-up has to run
// first, and the transitions are added before the machine starts.
class StateTransitionManagerTest : public StateMachineTest {
protected:
    StateTransitionManager* manager = nullptr;

    void SetUp() override {
        StateMachineTest::SetUp();
        AddGameTransitions();
        // The delayed tests go from InGame to Win, a request that is refused unless this
        // transition is added.
        Add(inGame, win);
        auto& machine = StartManager();
        manager = &Create("Transitions").AddComponent<StateTransitionManager>();
        manager->stateMachineManager = machine;
        manager->statesBank = {menu, inGame, win, fail, ending};
        flow->StartTransition(inGame);
    }
};

TEST_F(StateTransitionManagerTest, ARequestByNameEntersItsStateBeforeTheCallReturns) {
    flow->StartTransition(menu);
    int enteredGame = 0;
    EventProvider<NullableString>::RegisterEvent(
        inGame->Events().enter, {this, 1, [&](const NullableString&) { ++enteredGame; }});
    manager->SetState(States::InGame);
    EXPECT_EQ(enteredGame, 1);
    EXPECT_EQ(CurrentState(), inGame);
    manager->SetState(ending);
    EXPECT_EQ(CurrentState(), ending);
}

TEST_F(StateTransitionManagerTest, ADelayedRequestWaitsInScaledTimeAndAZeroDelayRunsAtOnce) {
    engine::Time::SetTimeScale(0);
    manager->SetState(States::Win, 2);
    Step(600);
    EXPECT_EQ(CurrentState(), inGame) << "a time scale of 0 holds the request";
    engine::Time::SetTimeScale(1);
    // At 60 frames a second, 119 frames are 1.98 s, just short of the delay of 2. The next two
    // bring it to 2.02 s, so the held frames before them counted for nothing.
    Step(119);
    EXPECT_EQ(CurrentState(), inGame);
    Step(2);
    EXPECT_EQ(CurrentState(), win);

    flow->StartTransition(menu);
    flow->StartTransition(inGame);
    manager->SetState(States::Win, 0);
    EXPECT_EQ(CurrentState(), win);
}

TEST_F(StateTransitionManagerTest, ADelayedRequestIsJudgedWhenItFiresAndEndsWithTheManager) {
    manager->SetState(win, 0.5f);
    // A direct change does not cancel the pending request, which fires after about 30 frames and
    // is then looked up from Ending.
    flow->StartTransition(ending);  // in between: Ending -> Win is allowed too
    Step(40);
    EXPECT_EQ(CurrentState(), win);

    flow->StartTransition(menu);
    manager->SetState(States::InGame, 0.5f);
    // Only the request manager goes; the state machine keeps running, so Menu staying current
    // means the pending request was dropped with its owner.
    engine.DestroyImmediate(manager->object());
    Step(40);
    EXPECT_EQ(CurrentState(), menu);
}

TEST_F(StateTransitionManagerTest, AValueOutsideTheStatesIsAnArgumentOutOfRangeNamingNewState) {
    try {
        manager->SetState(static_cast<States>(7));
        FAIL() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_NE(std::string(e.what()).find("newState"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find('7'), std::string::npos) << e.what();
    }
    EXPECT_EQ(CurrentState(), inGame);

    // Without a manager to ask, the engine's null-reference error.
    manager->stateMachineManager = nullptr;
    // Ending is a valid value and in the bank, so the missing machine manager is what raises the
    // error.
    EXPECT_THROW(manager->SetState(States::Ending), engine::NullReferenceError);
}
