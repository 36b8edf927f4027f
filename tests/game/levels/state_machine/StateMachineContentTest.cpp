// The game's flow as designers author it: five states sharing one BasicStateBehaviour, the
// description "GameFlow", a scene with the managers, state listeners and buttons wired to the
// requests by asset, by state name and delayed, all loaded through the content loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/framework/IntScriptableData.h"
#include "game/levels/state_machine/StateMachineFixture.h"

using namespace game;
using testing_support::AllProblems;
using testing_support::Probe;
using testing_support::StateMachineTest;
using Strings = std::vector<std::string>;

namespace {

// Stands in for the menu's buttons: the loader fills the three lists from the scene and the test
// invokes them. The lists pass no argument of their own, so whatever a request needs must come
// from its wiring.
struct Buttons : engine::Component {
    engine::ActionList<> onPlay, onEnd, onWinLater;
};

// Every test shares one registry. It is a static, so it outlives each loader that is given a
// reference to it.
engine::TypeRegistry& Registry() {
    static engine::TypeRegistry registry;
    // The static initialiser runs the registrations on the first call only, so later calls don't
    // add the same types again.
    static bool once = [] {
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        // The scene text refers to these operations by the names given here, so a change to either
        // name must be made in both places.
        registry.AddComponent<Probe>("Probe")
            .Operation("Note", &Probe::Note)
            .Operation("Ping", &Probe::Ping);
        registry.AddComponent<Buttons>("Buttons")
            .Field("onPlay", &Buttons::onPlay)
            .Field("onEnd", &Buttons::onEnd)
            .Field("onWinLater", &Buttons::onWinLater);
        return true;
    }();
    (void)once;
    return registry;
}

// The states refer to each other through the transitions, by asset name. The one automatic
// transition waits on OutOfLives, which compares Lives with 1: the initial 3 is not less than 1,
// so InGame holds, while 0 is less and sends the flow to Fail. Win and Fail have no transition
// leading out.
const char* kAssets = R"({"assets": [
  {"type": "BasicStateBehaviour", "name": "StateEvents"},
  {"type": "State", "name": "Menu", "fields": {"stateBehaviours": [{"asset": "StateEvents"}]}},
  {"type": "State", "name": "InGame", "fields": {"stateBehaviours": [{"asset": "StateEvents"}]}},
  {"type": "State", "name": "Ending", "fields": {"stateBehaviours": [{"asset": "StateEvents"}]}},
  {"type": "State", "name": "Win", "fields": {"stateBehaviours": [{"asset": "StateEvents"}]}},
  {"type": "State", "name": "Fail", "fields": {"stateBehaviours": [{"asset": "StateEvents"}]}},
  {"type": "IntScriptableData", "name": "Lives", "fields": {"_initialisation": {"m_initialValue": 3}}},
  {"type": "IntConditionData", "name": "OutOfLives", "fields": {
    "m_Data": {"asset": "Lives"}, "m_compareLocal": true, "m_ComparedLocal": 1, "m_comparison": "Less"}},
  {"type": "StateMachineDescription", "name": "GameFlow", "fields": {
    "_startingState": {"asset": "Menu"}, "_defaultState": {"asset": "Menu"},
    "_stateTransitions": [
      {"startState": {"asset": "Menu"}, "endState": {"asset": "InGame"}, "transitionMode": "Manual"},
      {"startState": {"asset": "InGame"}, "endState": {"asset": "Ending"}, "transitionMode": "Manual"},
      {"startState": {"asset": "InGame"}, "endState": {"asset": "Fail"}, "transitionMode": "Automatic",
       "transitionConditions": [{"asset": "OutOfLives"}]},
      {"startState": {"asset": "Ending"}, "endState": {"asset": "Win"}, "transitionMode": "Manual"},
      {"startState": {"asset": "Ending"}, "endState": {"asset": "Fail"}, "transitionMode": "Manual"}]}}
]})";

// The transition listener is authored inactive and switched on by the menu's enter listener:
// enabled before the manager starts, it would find no runner and stay unsubscribed.
const char* kScene = R"({"scene": "Game", "objects": [
  {"name": "Flow", "components": [
    {"type": "StateMachineManager", "id": "machine", "fields": {"description": {"asset": "GameFlow"}}},
    {"type": "StateTransitionManager", "id": "flow", "fields": {
      "stateMachineManager": {"ref": "machine"},
      "statesBank": {"menuState": {"asset": "Menu"}, "inGameState": {"asset": "InGame"},
                     "winState": {"asset": "Win"}, "failState": {"asset": "Fail"},
                     "endingState": {"asset": "Ending"}}}}]},
  {"name": "Log", "components": [{"type": "Probe", "id": "log"}]},
  {"name": "MenuListener", "components": [{"type": "StateEventListener", "fields": {
    "state": {"asset": "Menu"},
    "onEnterState": [{"target": {"ref": "log"}, "op": "Note"},
                     {"target": {"ref": "watcher"}, "op": "SetActive", "arg": true}],
    "onExitState": [{"target": {"ref": "log"}, "op": "Ping"}]}}]},
  {"name": "GameListener", "components": [{"type": "StateEventListener", "fields": {
    "state": {"asset": "InGame"}, "onEnterState": [{"target": {"ref": "log"}, "op": "Note"}]}}]},
  {"name": "ResultListener", "components": [{"type": "MultiStateEventListener", "fields": {
    "states": [{"asset": "Win"}, {"asset": "Fail"}],
    "onEnterState": [{"target": {"ref": "log"}, "op": "Note"}]}}]},
  {"name": "Watcher", "id": "watcher", "active": false, "components": [
    {"type": "StateTransitionListener", "fields": {
      "stateMachine": {"asset": "GameFlow"}, "startState": {"asset": "InGame"},
      "endState": {"asset": "Ending"},
      "onTransition": [{"target": {"ref": "log"}, "op": "Note", "arg": "to the end"}]}}]},
  {"name": "Buttons", "components": [{"type": "Buttons", "fields": {
    "onPlay": [{"target": {"ref": "flow"}, "op": "SetGameState", "arg": "InGame"}],
    "onEnd": [{"target": {"ref": "flow"}, "op": "SetGameStateDelayed", "args": ["Ending", 0]}],
    "onWinLater": [{"target": {"ref": "flow"}, "op": "SetStateDelayed",
                    "args": [{"asset": "Win"}, 1.5]}]}}]}
]})";

}  // namespace

using StateMachineContentTest = testing_support::DataBankTest;

// Loads the three texts, starts the scene and then drives it only through the wired buttons, the
// description and the lives value. The probe's notes show which listeners ran and in what order.
TEST_F(StateMachineContentTest, TheAuthoredGameFlowRunsThroughItsWiredRequestsAndListeners) {
    engine::AssetLibrary library;
    // Problems are not logged but stay with the loader, and AllProblems puts them in the failure
    // message.
    engine::ContentLoader loader(Registry(), library, {.logProblems = false});
    ASSERT_TRUE(loader.Load(
        {{"flow.json", kAssets}, {"game.json", kScene}, {"build.json", R"({"build": ["Game"]})"}}))
        << AllProblems(loader);
    auto* flow = library.Find<StateMachineDescription>("GameFlow");
    auto* lives = library.Find<IntScriptableData>("Lives");
    ASSERT_TRUE(flow && lives);
    // Five transitions name ten ends between them, but a state that appears several times counts
    // once.
    EXPECT_EQ(flow->States().size(), 5u);

    engine.SetBuildList(loader.BuildList());
    // Index 0 is the first scene of the build list set just above, so the list has to be in place
    // before this call.
    engine.LoadSceneNow(0);
    // The manager starts during this step; the runner is checked straight after it, since
    // everything below goes through that pointer.
    Step();
    ASSERT_NE(flow->Runner(), nullptr);
    // Reads the runner anew on each call, so it gives the state at that moment. It needs a runner
    // and a current state, as it checks neither.
    auto current = [&] { return flow->Runner()->CurrentState()->Name(); };
    auto& log = *engine.Find("Log")->GetComponent<Probe>();
    auto& buttons = *engine.Find("Buttons")->GetComponent<Buttons>();
    EXPECT_EQ(current(), "Menu");
    // Entering Menu also switches the Watcher object on, which leaves no note but lets it
    // subscribe now that a runner exists.
    EXPECT_EQ(log.notes, (Strings{"Menu"}));

    // The wired text "InGame" is read as a States value, which the manager's statesBank ties to
    // the asset. The state has changed by the time Invoke returns, with no step in between.
    buttons.onPlay.Invoke();
    EXPECT_EQ(current(), "InGame");
    // With a delay of 0 the request also takes effect within the call.
    buttons.onEnd.Invoke();
    EXPECT_EQ(current(), "Ending");
    // The ping is Menu's exit, and "to the end" is the fixed argument of the transition listener.
    // Ending adds no note of its own because no state listener in the scene names it.
    EXPECT_EQ(log.notes, (Strings{"Menu", "ping", "InGame", "to the end"}));

    buttons.onWinLater.Invoke();
    // The two checks bracket the delay of 1.5: 85 steps are too few and 95 are enough. The gap
    // keeps the test from depending on the exact step at which the delay runs out.
    Step(85);
    EXPECT_EQ(current(), "Ending");
    Step(10);
    EXPECT_EQ(current(), "Win");

    // Back to the menu (the default state), then a run lost on its lives.
    flow->StartTransition(library.Find<State>("Menu"));
    buttons.onPlay.Invoke();
    // 0 is less than the 1 in OutOfLives, so the automatic transition to Fail is open. No request
    // is made; the step that follows is what lets the flow take it.
    lives->SetValue(0);
    Step();
    EXPECT_EQ(current(), "Fail");
    // Only the last note is compared, as the log also holds those from the first run and from the
    // second visit to Menu and InGame.
    EXPECT_EQ(log.notes.back(), "Fail");
}

// Each case puts one bad wiring into the same small scene and expects the load itself to fail,
// before any button could be invoked.
TEST_F(StateMachineContentTest, RequestsWiredWithArgumentsTheyCantTakeAreRefusedAtLoad) {
    // The action is a piece of JSON that completes the wiring's object; the message is a part of
    // the expected problem text.
    struct Case {
        const char* action;
        const char* message;
    };
    // The cases cover an unknown state name, a number where a name is needed, one argument for an
    // operation that takes two, and a second argument of the wrong type. The path in the message
    // follows the form used: "arg" for a single value, "args[1]" for the second of a list.
    const Case cases[] = {
        {R"("op": "SetGameState", "arg": "Winner")",
         "onPlay[0].arg: unknown States value \"Winner\" (expected one of Menu, InGame, Win, "
         "Fail, Ending)"},
        {R"("op": "SetGameState", "arg": 2)", "onPlay[0].arg: expected a States value name"},
        {R"("op": "SetStateDelayed", "arg": {"asset": "Win"})",
         "onPlay[0].arg: operation 'SetStateDelayed' takes two arguments (an object reference, a "
         "number)"},
        {R"("op": "SetGameStateDelayed", "args": ["Win", "soon"])",
         "onPlay[0].args[1]: expected a number, got \"soon\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new library and loader for each case keep assets and problems of one case out of the
        // next.
        engine::AssetLibrary library;
        engine::ContentLoader loader(Registry(), library, {.logProblems = false});
        // The assets go in first so that the reference to Win resolves and the number of arguments
        // is the only thing wrong in that case.
        ASSERT_TRUE(loader.Load({{"flow.json", kAssets}})) << AllProblems(loader);
        const std::string scene = std::string(R"({"scene": "Bad", "objects": [
  {"name": "Flow", "components": [{"type": "StateTransitionManager", "id": "flow"}]},
  {"name": "Buttons", "components": [{"type": "Buttons", "fields": {"onPlay": [
    {"target": {"ref": "flow"}, )") +
                                  c.action + "}]}}]}]}";
        EXPECT_FALSE(loader.Load({{"bad.json", scene}}));
        ASSERT_FALSE(loader.problems().empty());
        // The first problem must be the one about the argument; anything reported ahead of it
        // would fail the case.
        const engine::ContentProblem& p = loader.problems().front();
        EXPECT_EQ(p.line, 4) << p.ToString();
        EXPECT_NE(p.ToString().find(c.message), std::string::npos) << p.ToString();
    }
}

TEST_F(StateMachineContentTest, ADescriptionThatCannotStartOrLeadsNowhereIsWarnedAboutAtLoad) {
    engine::AssetLibrary library;
    engine::ContentLoader loader(Registry(), library, {.logProblems = false});
    // Load still returns true, because gaps in a description count as warnings and not as errors.
    EXPECT_TRUE(loader.Load({{"flow.json", R"({"assets": [
  {"type": "State", "name": "Menu"},
  {"type": "StateMachineDescription", "name": "Broken", "fields": {
    "_stateTransitions": [
      {"startState": {"asset": "Menu"}, "transitionMode": "Manual"},
      {"endState": {"asset": "Menu"}, "transitionMode": "Manual"}]}}
]})"}})) << AllProblems(loader);
    const std::string problems = AllProblems(loader);
    // The exact count shows that nothing else is reported; the description has no _defaultState
    // either, and that adds no warning.
    EXPECT_EQ(loader.warningCount(), 3u) << problems;
    for (const char* expected :
         {"flow.json:3: Broken: _startingState: warning: the state machine has no starting state",
          "flow.json:5: Broken: _stateTransitions[0].endState: warning: the transition leads to no",
          "flow.json:6: Broken: _stateTransitions[1].startState: warning: the transition starts "
          "at no state"})
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;
}
