// One state change of the game's flow with ten scene listeners: five StateEventListeners on each
// of the two states, each wired (enter and exit) to a trivial operation, so a change notifies
// five exit and five enter listeners besides the transition event and the flow hook.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Operation.h"
#include "game/framework/DataBank.h"
#include "game/levels/state_machine/BasicStateBehaviour.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateEventListener.h"
#include "game/levels/state_machine/StateMachineDescription.h"
#include "game/levels/state_machine/StateMachineManager.h"

namespace {

// The one target of all twenty wired calls, so a change from menu to inGame adds 10 to calls: 5
// from the exits of menu's listeners and 5 from the enters of inGame's.
struct Sink : engine::Component {
    int calls = 0;
    void Ping() { ++calls; }
};

void BM_StateTransitionTenListeners(benchmark::State& state) {
    game::DataBank::ClearAllStoresForTests();
    engine::Engine e;
    game::BasicStateBehaviour events;
    events.name = "StateEvents";
    game::State menu, inGame;
    menu.name = "Menu";
    inGame.name = "InGame";
    menu.stateBehaviours.emplace_back(&events);
    inGame.stateBehaviours.emplace_back(&events);
    game::StateMachineDescription flow;
    flow.name = "GameFlow";
    flow._startingState = &menu;
    // One transition each way, so the measured loop can go back and forth without rebuilding the
    // flow.
    for (auto [from, to] : {std::pair{&menu, &inGame}, std::pair{&inGame, &menu}}) {
        game::StateTransition t;
        t.startState = from;
        t.endState = to;
        t.transitionMode = game::TransitionMode::Manual;
        flow._stateTransitions.push_back(std::move(t));
    }

    // Each wired call keeps the address of this description, so it is static and outlives the
    // listeners.
    static const engine::OperationInfo ping = engine::MakeOperation<Sink>("Ping", &Sink::Ping);
    Sink& sink = e.CreateObject("Sink").AddComponent<Sink>();
    for (int i = 0; i < 10; ++i) {
        engine::SceneObject& o = e.CreateObject("Listener");
        // Inactive while it is put together, so the listener has its state and both wired events
        // by the time the object is activated.
        o.SetActive(false);
        auto& listener = o.AddComponent<game::StateEventListener>();
        // Listeners 0 to 4 follow menu, 5 to 9 inGame.
        listener.state = i < 5 ? &menu : &inGame;
        listener.onEnterState.AddWired({engine::Ref<engine::Object>(&sink), &ping, {}, {}});
        listener.onExitState.AddWired({engine::Ref<engine::Object>(&sink), &ping, {}, {}});
        o.SetActive(true);
    }
    auto& manager = e.CreateObject("Flow").AddComponent<game::StateMachineManager>();
    manager.description = &flow;
    // The description must be set before this step, and the runner is fetched only after it.
    e.Step(1.0f / 60);
    game::StateMachineRunner& runner = *manager.Runner();

    // The flow starts in menu, so the first change goes to inGame; the flag then flips on each
    // call to match the state just entered.
    bool toGame = true;
    bench_support::MeasureWithAllocations(state, "allocs/transition", [&] {
        flow.StartTransition(toGame ? static_cast<game::IStateBehaviour*>(&inGame) : &menu);
        toGame = !toGame;
    });
    benchmark::DoNotOptimize(sink.calls);
    if (runner.CurrentState() == nullptr) state.SkipWithError("the flow has no state");
    state.SetItemsProcessed(state.iterations());
    // The states and the flow are declared after the engine and so destroyed before it; shutting
    // down here happens while they still exist.
    e.Shutdown();
    // The stores outlast this function, so they are emptied again for whichever benchmark runs
    // next.
    game::DataBank::ClearAllStoresForTests();
}
BENCHMARK(BM_StateTransitionTenListeners);

}  // namespace
