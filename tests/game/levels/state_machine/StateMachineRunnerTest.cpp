// The runner and its manager: the order of one change, requests refused and their messages,
// automatic transitions, the default state, requests made during a change, and what becomes of
// requests once the manager is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/ScriptableEvent.h"
#include "game/levels/state_machine/ConditionData.h"
#include "game/levels/state_machine/EventStateBehaviour.h"
#include "game/levels/state_machine/NestedState.h"
#include "game/levels/state_machine/StateMachineFixture.h"

using namespace game;
using testing_support::StateMachineTest;
using Strings = std::vector<std::string>;

// Authors transitions on a shared state machine description, starts a manager for it, then sends
// requests and checks what happened. Fixture listeners write each announcement, exit, entry and
// change of current state to a journal, along with the state that was current at that moment, so
// one list comparison proves both content and order. When the listeners are attached matters:
// before the manager starts they also record the entry into the starting state, afterwards only
// what follows. Conditional transitions are driven by stepping frames, and refusals are read from
// captured log entries.
TEST_F(StateMachineTest,
       ATransitionIsAnnouncedThenTheOldStateLeftThenTheNewEnteredThenMadeCurrent) {
    AddGameTransitions();
    // A second behaviour after the shared one: behaviours hear in list order.
    auto& started = MakeAsset<ScriptableEvent>("RaceStarted");
    auto& raceEvents = MakeAsset<EventStateBehaviour>("RaceEvents", [&](EventStateBehaviour& b) {
        b._name = "Race";
        b.onEnter = &started;
    });
    // Appending must keep the existing behaviour first, because the journal below expects "race
    // started" right after "enter InGame".
    inGame->stateBehaviours.emplace_back(&raceEvents);
    EventProvider<>::RegisterEvent(DataKey("RaceStarted"), Handler<>(nullptr, 9, [this] {
                                       journal.push_back("race started");
                                   }));
    WatchEvents();

    StartManager();
    EXPECT_EQ(journal, (Strings{"enter Menu (in none)", "current Menu"}))
        << "the starting state is entered with no exit and no transition";
    ASSERT_EQ(CurrentState(), menu);
    // Menu is current here and InGame has not been entered yet, so behaviours must get their
    // runner when the machine starts, not when their state is first entered.
    EXPECT_EQ(raceEvents.Runner.get(), flow->Runner()) << "initialised by the runner";

    journal.clear();
    flow->StartTransition(inGame);
    // "enter InGame (in Menu)" fixes a rule listeners depend on: during exit and enter the old
    // state is still the current one, and the switch comes last.
    EXPECT_EQ(journal, (Strings{"transition Menu>InGame (in Menu)", "exit Menu (in Menu)",
                                "enter InGame (in Menu)", "race started", "current InGame"}));
    EXPECT_EQ(CurrentState(), inGame);
}

TEST_F(StateMachineTest, RefusedRequestsLogTheirErrorAndChangeNothing) {
    AddGameTransitions();
    Add(inGame, fail, TransitionMode::Automatic);  // never taken on request
    StartManager();
    flow->StartTransition(inGame);
    WatchEvents();
    struct Case {
        State* requested;
        const char* message;
    };
    // Null has its own message because there is no target to name. Win has no transition from
    // InGame and Fail has only an automatic one, yet both get the same wording, since the lookup
    // considers manual transitions alone.
    const Case cases[] = {
        {nullptr, "[ERROR] Can't transition to a null state."},
        {win, "[ERROR] No manual transitions found for InGame -> Win in state machine: GameFlow."},
        {fail,
         "[ERROR] No manual transitions found for InGame -> Fail in state machine: GameFlow."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new capture for each case keeps the count at that request's own entries, so a second
        // message for one refusal would show up.
        engine::LogCapture log;
        flow->StartTransition(c.requested);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.entries()[0].message, c.message);
        EXPECT_EQ(CurrentState(), inGame);
        EXPECT_TRUE(journal.empty());
    }
    // An allowed request after three refusals shows that a refusal does not leave the runner stuck
    // halfway through a change.
    flow->StartTransition(ending);
    EXPECT_EQ(CurrentState(), ending);
}

TEST_F(StateMachineTest, ADescriptionWithoutAStartingStateGetsNoRunnerAndRequestsAreIgnored) {
    AddGameTransitions();
    flow->_startingState = nullptr;
    {
        // The block ends this capture before the later request, so the expected start error is
        // absorbed here but an entry logged by that request is not.
        engine::LogCapture log;
        StartManager();
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].message,
                  "The State Machine \"GameFlow\" needs a starting state.");
    }
    EXPECT_EQ(flow->Runner(), nullptr);
    WatchEvents();
    flow->StartTransition(inGame);  // a log entry would fail the test
    EXPECT_TRUE(journal.empty());
}

// The bounds are strict: 2, 3 and 0 are neither above 3 nor below 0, so Menu stays. 5 meets only
// the first condition and -1 only the second, and either one is enough: the first frame leads to
// InGame, the second to Ending.
TEST_F(StateMachineTest, AnAutomaticTransitionFiresWhenAnyConditionHoldsAtMostOneAFrame) {
    auto& value = MakeAsset<IntScriptableData>("PlayerValue");
    auto condition = [&](const char* name, Comparison comparison, int local) -> IntConditionData& {
        return MakeAsset<IntConditionData>(name, [&](IntConditionData& c) {
            c.m_Data = &value;
            c.m_compareLocal = true;
            c.m_ComparedLocal = local;
            c.m_comparison = comparison;
        });
    };
    auto& above = condition("Above3", Comparison::Greater, 3);
    auto& below = condition("Below0", Comparison::Less, 0);
    Add(menu, inGame, TransitionMode::Automatic);
    // The conditions go to the transition added last, so this must directly follow its Add call;
    // another Add in between would give them to the wrong transition.
    flow->_stateTransitions.back().transitionConditions = {&above, &below};
    // Taken on the frame after: one automatic transition a frame.
    Add(inGame, ending, TransitionMode::AutomaticAndManual);
    // These are the same conditions as on the first transition, so both hold in the same frame. A
    // runner that kept going would reach Ending after one Step, and the InGame check below would
    // catch it.
    flow->_stateTransitions.back().transitionConditions = {&above, &below};
    // Manual transitions are never taken on conditions.
    Add(menu, fail, TransitionMode::Manual);
    // With the value 5 this condition holds too, so the machine would have a way to Fail if the
    // runner looked at conditions on manual transitions.
    flow->_stateTransitions.back().transitionConditions = {&above};

    StartManager();
    struct Case {
        int value;
        bool fires;
    };
    for (const Case c :
         {Case{2, false}, Case{3, false}, Case{0, false}, Case{5, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.value);
        // Puts the runner back in Menu for each case, since the firing cases finish in Ending and
        // no transition from there is authored in this test.
        flow->Runner()->SetCurrentState(menu);
        value.SetValue(c.value);
        Step();
        EXPECT_EQ(CurrentState(), c.fires ? static_cast<IStateBehaviour*>(inGame) : menu);
        if (!c.fires) continue;
        Step();
        EXPECT_EQ(CurrentState(), ending);
    }
}

TEST_F(StateMachineTest, ConditionsCompareWithTheirLocalValueOrTheirOtherAsset) {
    auto& a = MakeAsset<IntScriptableData>("A");
    auto& b = MakeAsset<IntScriptableData>("B");
    auto& text = MakeAsset<StringScriptableData>("Text");
    a.SetValue(4);
    b.SetValue(7);
    struct Case {
        const char* what;
        // These flags choose which inputs are filled in: data sets m_Data to A (4), other sets
        // m_ComparedData to B (7), and local turns on the comparison with the local value 4.
        bool data, local, other;
        Comparison comparison;
        bool holds;
    };
    // Local value 4 (equal to A); B holds 7.
    const Case cases[] = {
        // Without m_Data, Compare is -1.
        {"no data, Greater", false, true, true, Comparison::Greater, false},
        {"no data, Less", false, true, true, Comparison::Less, true},
        {"no data, Equals", false, true, true, Comparison::Equals, false},
        {"no data, NotEqual", false, true, true, Comparison::NotEqual, true},
        {"local wins over the other asset", true, true, true, Comparison::Equals, true},
        {"the other asset", true, false, true, Comparison::Less, true},
        {"the local value without another asset", true, true, false, Comparison::Equals, true},
        {"neither: -1", true, false, false, Comparison::Less, true},
        {"neither: not equal", true, false, false, Comparison::Equals, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new condition for each case leaves the pointers that are not assigned unset, which the
        // "no data" and "neither" rows need.
        IntConditionData condition;
        if (c.data) condition.m_Data = &a;
        if (c.other) condition.m_ComparedData = &b;
        condition.m_compareLocal = c.local;
        // Set even when the local comparison is off. In "the other asset" row 4 against the local
        // 4 would be equal, so Less can hold only because B's 7 was used.
        condition.m_ComparedLocal = 4;
        condition.m_comparison = c.comparison;
        EXPECT_EQ(condition.Value(), c.holds);
    }

    // Texts by their bytes: 'Z' < 'a' < 'z' < any byte above 0x7f.
    StringConditionData words;
    words.m_Data = &text;
    words.m_compareLocal = true;
    words.m_comparison = Comparison::Greater;
    // The third pair needs unsigned bytes: 0xc3 is 195 and beats 'z' (122), but as a signed char
    // it would be -61 and sort first. The last pair shows that a text sorts after its own prefix.
    const std::pair<const char*, const char*> ordered[] = {
        {"a", "Z"}, {"z", "a"}, {"\xc3\xa9", "z"}, {"ab", "a"}};
    for (const auto& [greater, lesser] : ordered) {
        text.SetValue(greater);
        words.m_ComparedLocal = lesser;
        EXPECT_TRUE(words.Value()) << greater << " > " << lesser;
        // Swapping the two sides must make the condition false, so a comparison that held for
        // every pair of different texts would fail here.
        text.SetValue(lesser);
        words.m_ComparedLocal = greater;
        EXPECT_FALSE(words.Value()) << lesser << " > " << greater;
    }
}

TEST_F(StateMachineTest, TheDefaultStateIsReachedFromAnyStateAndFromItselfIsLeftAndEnteredAgain) {
    AddGameTransitions();
    StartManager();
    WatchEvents();
    // Asking for the state that is already current is not skipped: Menu gets a full exit and
    // entry, so its listeners must cope with both running while Menu stays current.
    flow->StartTransition(menu);
    EXPECT_EQ(journal, (Strings{"transition Menu>Menu (in Menu)", "exit Menu (in Menu)",
                                "enter Menu (in Menu)", "current Menu"}));
    flow->StartTransition(inGame);
    flow->StartTransition(ending);
    journal.clear();
    flow->StartTransition(menu);  // no transition Ending -> Menu is authored
    EXPECT_EQ(journal, (Strings{"transition Ending>Menu (in Ending)", "exit Ending (in Ending)",
                                "enter Menu (in Ending)", "current Menu"}));
}

TEST_F(StateMachineTest, OfTwoManualTransitionsBetweenTheSameStatesTheFirstIsTaken) {
    Add(menu, inGame);
    Add(menu, inGame);
    StartManager();
    std::vector<const StateTransition*> taken;
    // The address of the announced transition is stored because both have equal ends and only
    // identity tells them apart. It can be compared with the description's list because both Add
    // calls are done and the list no longer grows.
    flow->OnTransition().Subscribe(
        {this, 1, [&](const StateTransition& t) { taken.push_back(&t); }});
    ASSERT_EQ(flow->Runner()->GetAvailableManualTransitions().size(), 2u);
    flow->StartTransition(inGame);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], &flow->_stateTransitions[0]);
}

TEST_F(StateMachineTest, RequestsMadeDuringAChangeRunInOrderOnceItHasCompleted) {
    AddGameTransitions();
    Add(ending, menu);
    StartManager();
    WatchEvents();
    // InGame's enter listener asks for Ending, and then for Win; the second is judged from Ending.
    EventProvider<NullableString>::RegisterEvent(inGame->Events().enter,
                                                 {this, 7, [this](const NullableString&) {
                                                      // Made while InGame is still being entered, this
                                                      // request has to wait: the journal shows "current
                                                      // InGame" before "transition InGame>Ending".
                                                      flow->StartTransition(ending);
                                                      // InGame has no manual transition to Win, so
                                                      // checking this request at the time of the call
                                                      // would refuse it. It succeeds because it is looked
                                                      // up only after Ending has become current.
                                                      flow->StartTransition(win);
                                                  }});
    // The journal is compared with no frame stepped in between, so all three changes finish before
    // this outer call returns.
    flow->StartTransition(inGame);
    EXPECT_EQ(journal, (Strings{"transition Menu>InGame (in Menu)", "exit Menu (in Menu)",
                                "enter InGame (in Menu)", "current InGame",
                                "transition InGame>Ending (in InGame)", "exit InGame (in InGame)",
                                "enter Ending (in InGame)", "current Ending",
                                "transition Ending>Win (in Ending)", "exit Ending (in Ending)",
                                "enter Win (in Ending)", "current Win"}));
    EXPECT_EQ(CurrentState(), win) << "the state entered last is current";
}

TEST_F(StateMachineTest, OnceItsManagerIsGoneADescriptionIgnoresRequestsUntilANewManagerStarts) {
    AddGameTransitions();
    auto& manager = StartManager();
    flow->StartTransition(inGame);
    // The description outlives its manager and must let go of the runner here. The manager
    // reference must not be used after this line.
    engine.DestroyImmediate(manager.object());
    EXPECT_EQ(flow->Runner(), nullptr);
    WatchEvents();
    // With no runner the request is dropped silently, unlike a refusal by a running machine, which
    // logs an error. It is not kept for later either: the next manager enters Menu and nothing
    // else.
    flow->StartTransition(ending);  // a log entry would fail the test
    EXPECT_TRUE(journal.empty());

    StartManager();
    EXPECT_EQ(journal, (Strings{"enter Menu (in none)", "current Menu"}))
        << "the new runner starts over, leaving nothing";
    flow->StartTransition(inGame);
    EXPECT_EQ(CurrentState(), inGame);
}

TEST_F(StateMachineTest, OnlyAStateWithABasicStateBehaviourRaisesNamedEvents) {
    auto& quiet = MakeState("Quiet", false);
    auto& inner = MakeState("Inner");
    // The nested state reports a name built from the state it wraps, "NestedInner", and not its
    // own asset name "Nest".
    auto& nest = MakeAsset<NestedState>("Nest", [&](NestedState& n) { n.state = &inner; });
    auto& outer =
        MakeAsset<State>("Outer", [&](State& s) { s.stateBehaviours.emplace_back(&nest); });
    Add(menu, &quiet);
    Add(&quiet, &outer);
    Add(&outer, menu);
    StartManager();
    EXPECT_EQ(nest.Name(), "NestedInner");
    Strings heard;
    // Listens to enter and exit of all three states. The key's address serves as the handler id,
    // which keeps the six registrations of this one owner distinct.
    for (State* s : {&quiet, &inner, &outer})
        for (const DataKey* key : {&s->Events().enter, &s->Events().exit})
            EventProvider<NullableString>::RegisterEvent(
                *key, {this, reinterpret_cast<uintptr_t>(key),
                       [&heard, key](const NullableString&) { heard.push_back(key->name()); }});
    flow->StartTransition(&quiet);
    EXPECT_EQ(CurrentState(), &quiet);
    flow->StartTransition(&outer);
    // Leaving Outer passes the exit on to Inner, giving the second of the two names heard. Quiet
    // and Outer were entered and left as well, without a named event.
    flow->StartTransition(menu);
    EXPECT_EQ(CurrentState(), menu);
    EXPECT_EQ(heard, (Strings{"OnInnerEnter", "OnInnerExit"}))
        << "the nested state's behaviours see the nested state as their parent";
}
