// State-machine tests: the game's five states as assets sharing one BasicStateBehaviour, a
// description "GameFlow" and a journal of everything the flow announces (transition events,
// named enter and exit events, states made current), each with the state current at that moment.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Log.h"
#include "engine/core/Operation.h"
#include "game/DataBankFixture.h"
#include "game/framework/EventProvider.h"
#include "game/levels/state_machine/BasicStateBehaviour.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateMachineDescription.h"
#include "game/levels/state_machine/StateMachineManager.h"

namespace testing_support {

// A wiring target: records what it was called with.
struct Probe : engine::Component {
    // Kept in call order across every list wired to this probe, so a test can check the order in
    // which different listeners ran.
    std::vector<std::string> notes;
    void Note(const std::string& text) { notes.push_back(text); }
    // Takes no argument, so when it is wired to an event that carries a name, the name is dropped.
    void Ping() { notes.push_back("ping"); }

    static const engine::OperationInfo& NoteOp() {
        // Wire stores a pointer to this object, so it is a static that outlives each wired list.
        static const engine::OperationInfo op = engine::MakeOperation<Probe>("Note", &Probe::Note);
        return op;
    }
    static const engine::OperationInfo& PingOp() {
        static const engine::OperationInfo op = engine::MakeOperation<Probe>("Ping", &Probe::Ping);
        return op;
    }
};

// SetUp makes the assets but adds no transitions. A test adds those it needs, calls WatchEvents if
// it wants the full journal, and then StartManager; watching after the start would miss the first
// state's events.
class StateMachineTest : public DataBankTest {
protected:
    game::BasicStateBehaviour* events = nullptr;
    game::State *menu = nullptr, *inGame = nullptr, *ending = nullptr, *win = nullptr,
                *fail = nullptr;
    game::StateMachineDescription* flow = nullptr;
    // States made current are written here from SetUp on; the other entries come only after
    // WatchEvents.
    std::vector<std::string> journal;

    void SetUp() override {
        DataBankTest::SetUp();
        // Made before the states, because MakeState hands each of them this pointer.
        events = &MakeAsset<game::BasicStateBehaviour>("StateEvents");
        menu = &MakeState("Menu");
        inGame = &MakeState("InGame");
        ending = &MakeState("Ending");
        win = &MakeState("Win");
        fail = &MakeState("Fail");
        flow = &MakeAsset<game::StateMachineDescription>("GameFlow");
        flow->_startingState = menu;
        flow->_defaultState = menu;
        // The event is static and the handler captures this fixture, so the id is kept for
        // TearDown to remove it; otherwise the handler would outlive the test.
        enteredId_ = game::FlowEvents::stateEntered().AddListener(
            [this](const game::FlowEvents::StateEntered& e) {
                journal.push_back("current " + std::string(e.state));
            });
    }
    void TearDown() override {
        // Removed before the base class tears down, so nothing that happens there writes to the
        // journal.
        game::FlowEvents::stateEntered().RemoveListener(enteredId_);
        DataBankTest::TearDown();
    }

    game::State& MakeState(const std::string& name, bool withEvents = true) {
        return MakeAsset<game::State>(name, [&](game::State& s) {
            // With withEvents false the state's behaviour list is left as it was, without the
            // shared behaviour.
            if (withEvents) s.stateBehaviours.emplace_back(events);
        });
    }
    void Add(game::State* from, game::State* to,
             game::TransitionMode mode = game::TransitionMode::Manual) {
        game::StateTransition t;
        t.startState = from;
        t.endState = to;
        t.transitionMode = mode;
        // Appended without a check for duplicates, so transitions stand in the order of the Add
        // calls.
        flow->_stateTransitions.push_back(std::move(t));
    }
    // The game's flow: Menu -> InGame -> Ending -> Win / Fail, each by request.
    void AddGameTransitions() {
        Add(menu, inGame);
        Add(inGame, ending);
        // The only one here that isn't plain Manual. Add sets no conditions, so a test that needs
        // some has to put them on the stored transition.
        Add(ending, win, game::TransitionMode::AutomaticAndManual);
        Add(ending, fail);
    }

    // Journals (from now on) the named enter and exit events of each state and the transition
    // events, with the state current when each came.
    void WatchEvents() {
        journal.clear();
        for (game::State* s : {menu, inGame, ending, win, fail}) {
            const auto& keys = s->Events();
            // Current() is called inside the handler and not at registration, so each line shows
            // the state as it was when the event came.
            game::EventProvider<game::NullableString>::RegisterEvent(
                keys.enter, {this, 1, [this](const game::NullableString& n) {
                                 journal.push_back("enter " + *n + Current());
                             }});
            game::EventProvider<game::NullableString>::RegisterEvent(
                keys.exit, {this, 2, [this](const game::NullableString& n) {
                                journal.push_back("exit " + *n + Current());
                            }});
        }
        flow->OnTransition().Subscribe({this, 3, [this](const game::StateTransition& t) {
                                            journal.push_back("transition " + t.startState->name +
                                                              ">" + t.endState->name + Current());
                                        }});
    }

    game::StateMachineManager& StartManager() {
        auto& manager = Create("Flow").AddComponent<game::StateMachineManager>();
        // Set after the component is added but before the step in which the manager starts, so the
        // description is there when it is needed.
        manager.description = flow;
        Step();
        return manager;
    }
    game::IStateBehaviour* CurrentState() const {
        // Null before the manager has started, as the description has no runner until then.
        return flow->Runner() ? flow->Runner()->CurrentState() : nullptr;
    }

    static engine::WiredAction Wire(Probe& probe, const engine::OperationInfo& op) {
        // Both optional values are left empty, so the operation gets the event's own argument:
        // entering Menu makes Note record "Menu". The operation is held by address and must
        // outlive the wiring.
        return {engine::Ref<engine::Object>(&probe), &op, std::nullopt, std::nullopt};
    }

private:
    std::string Current() const {
        game::IStateBehaviour* s = CurrentState();
        // The leading space lets it be appended directly, as in "enter Menu (in Menu)"; without a
        // state it gives " (in none)".
        return " (in " + (s ? s->Name() : std::string("none")) + ")";
    }
    engine::ActionList<const game::FlowEvents::StateEntered&>::ListenerId enteredId_ = 0;
};

}  // namespace testing_support
