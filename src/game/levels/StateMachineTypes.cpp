// Field and operation names are the C++ member names, so content reads like the code.
#include "game/levels/StateMachineTypes.h"

#include <string>

#include "engine/content/ContentChecks.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/BaseStateEventListener.h"
#include "game/levels/state_machine/BasicStateBehaviour.h"
#include "game/levels/state_machine/ConditionData.h"
#include "game/levels/state_machine/EventStateBehaviour.h"
#include "game/levels/state_machine/MultiStateEventListener.h"
#include "game/levels/state_machine/NestedState.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateEventListener.h"
#include "game/levels/state_machine/StateMachineDescription.h"
#include "game/levels/state_machine/StateMachineManager.h"
#include "game/levels/state_machine/StateTransitionListener.h"

namespace game {

namespace {

// What a description needs to run that no single field can say: somewhere to start, and
// transitions that lead from one state to another. The game still loads (the manager logs the
// missing start when it runs), so these are warnings.
void CheckDescriptions(engine::ContentCheckContext& ctx) {
    // Each description is checked in full, so one pass reports a missing start along with every
    // incomplete transition.
    for (StateMachineDescription* d : ctx.Loaded<StateMachineDescription>()) {
        if (!d->_startingState)
            ctx.Warn(d, "_startingState",
                     "the state machine has no starting state: no state is ever entered and "
                     "every request is ignored; name the state it starts in");
        for (size_t i = 0; i < d->_stateTransitions.size(); ++i) {
            const StateTransition& t = d->_stateTransitions[i];
            // Names the entry the way content addresses it: for the third transition, at is
            // "_stateTransitions[2]" and the warning points to "_stateTransitions[2].startState".
            const std::string at = "_stateTransitions[" + std::to_string(i) + "]";
            if (!t.startState)
                ctx.Warn(d, at + ".startState",
                         "the transition starts at no state, so it is never taken");
            // Tested separately from the start, so a transition with neither end gets two
            // warnings.
            if (!t.endState)
                ctx.Warn(d, at + ".endState",
                         "the transition leads to no state: taking it logs \"[ERROR] Can't "
                         "transition to a null state.\"");
        }
    }
}

// Registers one typed condition. Kind must have all four members named below, or the instantiation
// does not compile. The comparison itself is registered once on ConditionData<>, the shared base,
// and is not repeated here.
template <class Kind>
void AddCondition(engine::TypeRegistry& r, const char* name) {
    // The type AddAsset returns depends on Kind, so the compiler needs the word template before
    // Base to read the angle brackets as template arguments.
    r.AddAsset<Kind>(name)
        .template Base<ConditionData<>>()
        .Field("m_Data", &Kind::m_Data)
        .Field("m_compareLocal", &Kind::m_compareLocal)
        .Field("m_ComparedLocal", &Kind::m_ComparedLocal)
        .Field("m_ComparedData", &Kind::m_ComparedData);
}
}  // namespace

// Registers base types ahead of the types that name them in Base, and enums and records ahead of
// the components that use them. Keep to that order when adding a type. The strings are the names
// content uses, so a changed string needs the same change in the content.
void RegisterStateMachineTypes(engine::TypeRegistry& r) {
    r.AddEnum<TransitionMode>("TransitionMode",
                              {{"Automatic", TransitionMode::Automatic},
                               {"Manual", TransitionMode::Manual},
                               {"AutomaticAndManual", TransitionMode::AutomaticAndManual}});
    r.AddEnum<Comparison>("Comparison", {{"Greater", Comparison::Greater},
                                         {"Less", Comparison::Less},
                                         {"Equals", Comparison::Equals},
                                         {"NotEqual", Comparison::NotEqual}});

    // The interface is registered without fields, to be named as the base of the behaviours below.
    // State is itself an IStateBehaviour, alongside the behaviours it lists.
    r.AddAsset<IStateBehaviour>("IStateBehaviour");
    r.AddAsset<State>("State").Base<IStateBehaviour>().Field("stateBehaviours",
                                                             &State::stateBehaviours);
    // Has no fields of its own to register, but needs its entry so that content can name the type.
    r.AddAsset<BasicStateBehaviour>("BasicStateBehaviour").Base<IStateBehaviour>();
    r.AddAsset<EventStateBehaviour>("EventStateBehaviour")
        .Base<IStateBehaviour>()
        .Field("_name", &EventStateBehaviour::_name)
        .Field("onEnter", &EventStateBehaviour::onEnter)
        .Field("onExit", &EventStateBehaviour::onExit);
    r.AddAsset<NestedState>("NestedState")
        .Base<IStateBehaviour>()
        .Field("state", &NestedState::state);

    // The root of the conditions: ConditionData<> derives from it and adds the comparison, and the
    // four typed kinds derive from ConditionData<> and add the values to compare.
    r.AddAsset<IStateMachineTransitionCompare>("IStateMachineTransitionCompare");
    r.AddAsset<ConditionData<>>("ConditionData")
        .Base<IStateMachineTransitionCompare>()
        .Field("m_comparison", &ConditionData<>::m_comparison);
    // A further kind of condition needs only a class with the same four members and one more line
    // here.
    AddCondition<BoolConditionData>(r, "BoolConditionData");
    AddCondition<IntConditionData>(r, "IntConditionData");
    AddCondition<FloatConditionData>(r, "FloatConditionData");
    AddCondition<StringConditionData>(r, "StringConditionData");

    // A record and not an asset: transitions are written in place inside a description's
    // _stateTransitions, which is why the check above reports them by index.
    r.AddRecord<StateTransition>("StateTransition")
        .Field("startState", &StateTransition::startState)
        .Field("endState", &StateTransition::endState)
        .Field("transitionMode", &StateTransition::transitionMode)
        .Field("transitionConditions", &StateTransition::transitionConditions);
    r.AddAsset<IStateMachineDescription>("IStateMachineDescription");
    r.AddAsset<StateMachineDescription>("StateMachineDescription")
        .Base<IStateMachineDescription>()
        .Field("_stateTransitions", &StateMachineDescription::_stateTransitions)
        .Field("_startingState", &StateMachineDescription::_startingState)
        .Field("_defaultState", &StateMachineDescription::_defaultState)
        .Operation(
            "StartTransition", +[](StateMachineDescription& d, engine::Ref<State> newState) {
                // StartTransition is called with the raw pointer, while content passes a Ref, so a
                // small lambda unwraps it. The plus sign turns the lambda into a plain function
                // pointer, which works only while it captures nothing.
                d.StartTransition(newState.get());
            });
    // Registered next to the type it checks. The name tells which rule was being tested, while the
    // field path in each warning tells where.
    engine::ContentChecks::Register("StateMachineDescription can start", &CheckDescriptions);
    // Only the description is set from content; the component's other members, if it gains some,
    // stay out of content until they are given a Field here.
    r.AddComponent<StateMachineManager>("StateMachineManager")
        .Field("description", &StateMachineManager::description);

    // The two events and the two operations sit on the base, so the single-state and multi-state
    // listeners below add only the states they listen for.
    r.AddComponent<BaseStateEventListener>("BaseStateEventListener")
        .Field("onEnterState", &BaseStateEventListener::onEnterState)
        .Field("onExitState", &BaseStateEventListener::onExitState)
        .Operation("OnEnterState", &BaseStateEventListener::OnEnterState)
        .Operation("OnExitState", &BaseStateEventListener::OnExitState);
    r.AddComponent<StateEventListener>("StateEventListener")
        .Base<BaseStateEventListener>()
        .Field("state", &StateEventListener::state);
    r.AddComponent<MultiStateEventListener>("MultiStateEventListener")
        .Base<BaseStateEventListener>()
        .Field("states", &MultiStateEventListener::states);
    // Stands apart from the listeners above: it has no registered base and names a pair of states
    // and one event, so it has no enter or exit operations.
    r.AddComponent<StateTransitionListener>("StateTransitionListener")
        .Field("stateMachine", &StateTransitionListener::stateMachine)
        .Field("startState", &StateTransitionListener::startState)
        .Field("endState", &StateTransitionListener::endState)
        .Field("onTransition", &StateTransitionListener::onTransition);

    // States is the fixed set of game phases, distinct from State, the asset type. StatesBank
    // below has one field for each of the five, so a new phase needs an entry in both.
    r.AddEnum<States>("States", {{"Menu", States::Menu},
                                 {"InGame", States::InGame},
                                 {"Win", States::Win},
                                 {"Fail", States::Fail},
                                 {"Ending", States::Ending}});
    r.AddRecord<StatesBank>("StatesBank")
        .Field("menuState", &StatesBank::menuState)
        .Field("inGameState", &StatesBank::inGameState)
        .Field("winState", &StatesBank::winState)
        .Field("failState", &StatesBank::failState)
        .Field("endingState", &StatesBank::endingState);
    using M = StateTransitionManager;
    // SetState accepts a State or a States value, with or without a delay, so a bare member
    // pointer could not say which form is meant. Each form gets its own lambda and its own
    // operation name: SetState and SetStateDelayed take the asset, SetGameState and
    // SetGameStateDelayed take the enum value.
    r.AddComponent<M>("StateTransitionManager")
        .Field("stateMachineManager", &M::stateMachineManager)
        .Field("statesBank", &M::statesBank)
        .Operation(
            "SetState", +[](M& m, engine::Ref<State> newState) { m.SetState(newState.get()); })
        .Operation(
            "SetStateDelayed", +[](M& m, engine::Ref<State> newState,
                                   float delay) { m.SetState(newState.get(), delay); })
        .Operation(
            "SetGameState", +[](M& m, States newState) { m.SetState(newState); })
        .Operation(
            "SetGameStateDelayed",
            +[](M& m, States newState, float delay) { m.SetState(newState, delay); });
}

}  // namespace game
