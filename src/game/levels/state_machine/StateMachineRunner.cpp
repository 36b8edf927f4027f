/*
 * Carries out state changes for one description without letting one begin inside another. Requests
 * run at once when idle and are appended to pending_ while changing_ is set; RunPending then
 * drains that queue in order. RunStartTransition resolves a requested state to a transition, Take
 * announces it, and Change performs the exit and the enter. Start goes straight to Change, which
 * is why it raises no transition event. The description is held by handle, and these steps do
 * nothing once it reads empty.
 */
#include "game/levels/state_machine/StateMachineRunner.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "game/framework/EventProvider.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/levels/state_machine/StateMachineDescription.h"

namespace game {

namespace {
const std::string& NameOf(const IStateBehaviour* state) {
    static const std::string kNull = "null";
    return state ? state->Name() : kNull;
}
}  // namespace

// Records how many exceptions are already in flight, so the destructor reacts only to a new one.
// Built during unwinding with a count of 1 and ended normally, it compares 1 > 1 and keeps the
// queue.
StateMachineRunner::ChangeScope::ChangeScope(StateMachineRunner& runner, bool outer) noexcept
    : runner_(runner), outer_(outer), exceptions_(std::uncaught_exceptions()) {
    runner_.changing_ = true;
}

StateMachineRunner::ChangeScope::~ChangeScope() {
    // An inner scope, such as Change's within Take, must leave the mark set for the scope around
    // it.
    if (!outer_) return;
    runner_.changing_ = false;
    if (std::uncaught_exceptions() > exceptions_) runner_.pending_.clear();
}

StateMachineRunner::StateMachineRunner(StateMachineDescription& description)
    : _stateMachineDescription(description) {
    // A StateTransition is Automatic by default; listeners receive this one as Manual.
    defaultTransition_.transitionMode = TransitionMode::Manual;
    auto initialize = [&](State* state) {
        if (!state) return;
        // States are compared by address, since several transitions usually share one.
        const bool known = std::any_of(_initializedStates.begin(), _initializedStates.end(),
                                       [&](const auto& s) { return s.get() == state; });
        if (known) return;
        state->Initialize(*this);
        _initializedStates.emplace_back(state);
    };
    for (StateTransition& t : description._stateTransitions) {
        initialize(t.startState.get());
        initialize(t.endState.get());
        t.Initialize();
    }
}

void StateMachineRunner::Start() {
    if (StateMachineDescription* d = _stateMachineDescription.get())
        SetCurrentState(d->StartingState());
}

void StateMachineRunner::StartTransition(IStateBehaviour* newState) {
    Submit({Request::Kind::Start, newState, {}});
}

void StateMachineRunner::SetCurrentState(const StateTransition& transition) {
    if (changing_) {
        // The queue stores a copy, so the caller's transition need not outlive this call.
        pending_.push_back({Request::Kind::Take, nullptr, transition});
        return;
    }
    Take(transition);
    RunPending();
}

void StateMachineRunner::SetCurrentState(IStateBehaviour* newState) {
    Submit({Request::Kind::Change, newState, {}});
}

void StateMachineRunner::CheckAutomaticTransition() {
    const StateMachineDescription* d = _stateMachineDescription.get();
    // During a change the check is skipped, not queued: the conditions would be judged against a
    // state about to be left. A later call looks again.
    if (!d || changing_) return;
    for (const StateTransition& t : d->_stateTransitions) {
        if (IsAutomatic(t) && t.ShouldTransition()) {
            SetCurrentState(t);
            return;
        }
    }
}

// The pointers refer to elements of the description's own list and hold only until that list is
// modified.
std::vector<const StateTransition*> StateMachineRunner::GetAvailableManualTransitions() const {
    std::vector<const StateTransition*> out;
    if (const StateMachineDescription* d = _stateMachineDescription.get())
        for (const StateTransition& t : d->_stateTransitions)
            if (IsManual(t)) out.push_back(&t);
    return out;
}

bool StateMachineRunner::IsAvailable(const StateTransition& t) const {
    const IStateBehaviour* start = t.startState.get();
    // The null test matters before any state is current: an edge without a start state would
    // otherwise match the empty current state.
    return start && start == m_currentState.get();
}

void StateMachineRunner::Submit(Request request) {
    if (changing_) {
        pending_.push_back(std::move(request));
        return;
    }
    Run(request);
    RunPending();
}

void StateMachineRunner::Run(const Request& request) {
    switch (request.kind) {
        case Request::Kind::Start:
            RunStartTransition(request.state.get());
            break;
        case Request::Kind::Take:
            Take(request.transition);
            break;
        case Request::Kind::Change:
            Change(request.state.get());
            break;
    }
}

void StateMachineRunner::RunStartTransition(IStateBehaviour* newState) {
    StateMachineDescription* d = _stateMachineDescription.get();
    if (!d) return;
    if (!newState) {
        engine::Log::Error("[ERROR] Can't transition to a null state.");
        return;
    }
    // Tested before the list, so the default state needs no authored edge and is reachable from
    // any state.
    if (newState == d->DefaultState()) {
        // The start stays empty when there is no current state or it is not a State.
        defaultTransition_.startState = engine::Ref<State>(dynamic_cast<State*>(CurrentState()));
        defaultTransition_.endState = d->_defaultState;
        Take(defaultTransition_);
        return;
    }
    for (const StateTransition& t : d->_stateTransitions) {
        // Automatic edges are passed over: with A to B listed first as Automatic and then as
        // Manual, a request for B at A takes the second.
        if (IsManual(t) && t.endState.get() == newState) {
            Take(t);
            return;
        }
    }
    engine::Log::Error("[ERROR] No manual transitions found for " + NameOf(CurrentState()) +
                       " -> " + newState->Name() + " in state machine: " + d->Name() + ".");
}

void StateMachineRunner::Take(const StateTransition& transition) {
    StateMachineDescription* d = _stateMachineDescription.get();
    if (!d) return;
    IStateBehaviour* newState = transition.endState.get();
    if (!newState) {
        engine::Log::Error("[ERROR] Can't transition to a null state.");
        return;
    }
    // Opened before the announcement so that requests made by transition listeners are queued
    // until the new state is current.
    const ChangeScope scope(*this, /*outer=*/true);
    EventProvider<StateTransition>::Invoke(d->TransitionKey(), transition);
    Change(newState);
}

void StateMachineRunner::Change(IStateBehaviour* newState) {
    StateMachineDescription* d = _stateMachineDescription.get();
    if (!d) return;
    if (!newState) {
        engine::Log::Error("[ERROR] Can't transition to a null state.");
        return;
    }
    // Called from Take, changing_ is already true, so this scope is an inner one; called directly,
    // it is the outermost and clears the mark itself.
    const ChangeScope scope(*this, /*outer=*/!changing_);
    if (IStateBehaviour* old = m_currentState.get()) old->OnExitState(*old);
    newState->OnEnterState(*newState);
    // Set only after the enter call returns: behaviours being entered still see the old state in
    // CurrentState, and an exception from either call leaves it current.
    m_currentState = newState;
    FlowEvents::stateEntered().Invoke({d->Name(), newState->Name()});
}

void StateMachineRunner::RunPending() {
    // An inner call leaves its requests to the loop already running.
    if (runningPending_) return;
    runningPending_ = true;
    // Its destructor also runs when a request throws, dropping the requests not yet run and
    // allowing later drains.
    struct Scope {
        StateMachineRunner& runner;
        ~Scope() {
            runner.runningPending_ = false;
            runner.pending_.clear();
        }
    } scope{*this};
    // Requests queued while these run join the end of the list.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Moved out first because running it may append to pending_ and reallocate the storage.
        // With B and C queued, a request for D made during B runs after C.
        Request request = std::move(pending_[i]);
        Run(request);
    }
}

}  // namespace game
