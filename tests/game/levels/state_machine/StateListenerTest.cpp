// The scene's state listeners: when they subscribe and unsubscribe, what they run, and the
// transition listener's match on one transition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/state_machine/MultiStateEventListener.h"
#include "game/levels/state_machine/StateEventListener.h"
#include "game/levels/state_machine/StateMachineFixture.h"
#include "game/levels/state_machine/StateTransitionListener.h"

using namespace game;
using testing_support::Probe;
using testing_support::StateMachineTest;
using Strings = std::vector<std::string>;

namespace {
// The count is looked up in a static provider by key, so it covers handlers from anywhere in the
// process, not just those of one listener.
size_t Handlers(const DataKey& key) {
    return EventProvider<NullableString>::HandlerCount(key);
}
}  // namespace

class StateListenerTest : public StateMachineTest {
protected:
    Probe* probe = nullptr;

    void SetUp() override {
        StateMachineTest::SetUp();
        AddGameTransitions();
        probe = &Create("Probe").AddComponent<Probe>();
    }
    // A listener on an inactive object, to be set up before it is enabled.
    template <class L>
    L& MakeListener(const char* name) {
        // The object is made inactive before the component is added, so the listener isn't enabled
        // while its state and lists are still empty. The caller fills them in and then calls
        // SetActive(true).
        auto& object = Create(name);
        object.SetActive(false);
        return object.AddComponent<L>();
    }
};

TEST_F(StateListenerTest, AStateListenerListensWhileEnabledToTheListsDesignersWired) {
    auto& listener = MakeListener<StateEventListener>("MenuListener");
    listener.state = menu;
    // Note records the event's text while Ping records a fixed word, so one shared probe can tell
    // an enter from an exit.
    listener.onEnterState.AddWired(Wire(*probe, Probe::NoteOp()));
    listener.onExitState.AddWired(Wire(*probe, Probe::PingOp()));
    listener.object().SetActive(true);
    EXPECT_EQ(Handlers(menu->Events().enter), 1u);
    EXPECT_EQ(Handlers(menu->Events().exit), 1u);

    StartManager();
    EXPECT_EQ(probe->notes, (Strings{"Menu"})) << "enabled before the start: hears the start";
    // Leaving Menu runs the exit list. Entering InGame adds no note, since the listener's state is
    // Menu.
    flow->StartTransition(inGame);
    EXPECT_EQ(probe->notes, (Strings{"Menu", "ping"}));

    listener.SetEnabled(false);
    EXPECT_EQ(Handlers(menu->Events().enter), 0u);
    EXPECT_EQ(Handlers(menu->Events().exit), 0u);
    // Menu is entered again here, so an enter handler left behind would add a third note.
    flow->StartTransition(menu);
    EXPECT_EQ(probe->notes.size(), 2u);
}

TEST_F(StateListenerTest, AListWithNoDesignerWiredTargetNeverSubscribes) {
    auto& listener = MakeListener<StateEventListener>("Listener");
    listener.state = inGame;
    int heard = 0;
    // This target is added from code and the next one is wired. Only the wired list gains a
    // handler, which gives the counts of 0 and 1 below.
    listener.onEnterState.AddListener([&](const std::string&) { ++heard; });
    listener.onExitState.AddWired(Wire(*probe, Probe::PingOp()));
    listener.object().SetActive(true);
    // Enabling again repeats the decision to subscribe, and the code-added target must still not
    // count as a wired one.
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    EXPECT_EQ(Handlers(inGame->Events().enter), 0u);
    EXPECT_EQ(Handlers(inGame->Events().exit), 1u);
    StartManager();
    flow->StartTransition(inGame);
    flow->StartTransition(ending);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(probe->notes, (Strings{"ping"}));
    // Called directly, the list runs whatever was added.
    listener.OnEnterState("InGame");
    EXPECT_EQ(heard, 1);
}

TEST_F(StateListenerTest, AMultiStateListenerListensToEachStateOfItsList) {
    auto& listener = MakeListener<MultiStateEventListener>("Listener");
    // The null sits between two real states, so the note for Ending shows that an empty entry is
    // skipped and does not end the list.
    listener.states = {inGame, nullptr, ending};
    listener.onEnterState.AddWired(Wire(*probe, Probe::NoteOp()));
    listener.object().SetActive(true);
    StartManager();
    flow->StartTransition(inGame);
    flow->StartTransition(ending);
    // Win is entered too but isn't in the list, so the notes stay at two.
    flow->StartTransition(win);
    EXPECT_EQ(probe->notes, (Strings{"InGame", "Ending"}));
    listener.SetEnabled(false);
    EXPECT_EQ(Handlers(inGame->Events().enter) + Handlers(ending->Events().enter), 0u);
}

TEST_F(StateListenerTest, AListenerUnsubscribesFromTheKeysItUsedAfterARenameOrAnotherState) {
    auto& listener = MakeListener<StateEventListener>("Listener");
    listener.state = menu;
    listener.onEnterState.AddWired(Wire(*probe, Probe::NoteOp()));
    listener.onExitState.AddWired(Wire(*probe, Probe::PingOp()));
    listener.object().SetActive(true);
    // The keys are held by value, so the later counts look where the listener first subscribed,
    // whatever then happens to the state's name.
    const DataKey enter = menu->Events().enter;
    const DataKey exit = menu->Events().exit;
    EXPECT_EQ(Handlers(enter) + Handlers(exit), 2u);

    menu->name = "Lobby";
    listener.SetEnabled(false);
    EXPECT_EQ(Handlers(enter) + Handlers(exit), 0u) << "renamed while listening";
    // The name goes back before the listener is enabled again, so the second half subscribes under
    // the saved keys and tests only the change of state.
    menu->name = "Menu";

    listener.SetEnabled(true);
    listener.state = inGame;
    listener.SetEnabled(false);
    EXPECT_EQ(Handlers(enter) + Handlers(exit), 0u) << "another state set while listening";
    // The state set in the meantime must not have picked up a handler either.
    EXPECT_EQ(Handlers(inGame->Events().enter) + Handlers(inGame->Events().exit), 0u);
}

TEST_F(StateListenerTest, ATransitionListenerRunsForItsOneTransitionWhileSubscribed) {
    auto& early = MakeListener<StateTransitionListener>("Early");
    auto& listener = MakeListener<StateTransitionListener>("Listener");
    for (StateTransitionListener* l : {&early, &listener}) {
        l->stateMachine = flow;
        l->startState = inGame;
        l->endState = ending;
        l->onTransition.AddWired(Wire(*probe, Probe::PingOp()));
    }
    early.object().SetActive(true);  // no runner yet: stays unsubscribed
    StartManager();
    listener.object().SetActive(true);
    // Both listeners are active, but only the one enabled after the start counts.
    EXPECT_EQ(flow->OnTransition().HandlerCount(), 1u);

    // Menu to InGame raises the same event, but its ends don't match the listener's pair, so
    // nothing runs.
    flow->StartTransition(inGame);
    EXPECT_TRUE(probe->notes.empty());
    flow->StartTransition(ending);
    // Both listeners are wired to this probe, so a single ping also shows that the early one did
    // not hear the transition.
    EXPECT_EQ(probe->notes, (Strings{"ping"}));

    // There is a runner now, so enabling it again subscribes it and the count goes from 1 to 2.
    early.SetEnabled(false);
    early.SetEnabled(true);
    EXPECT_EQ(flow->OnTransition().HandlerCount(), 2u);

    // Disabled after its manager went: it still lets go of the event.
    engine.DestroyImmediate(*engine.Find("Flow"));
    listener.SetEnabled(false);
    early.SetEnabled(false);
    EXPECT_EQ(flow->OnTransition().HandlerCount(), 0u);
}
