// StateMachineRunner: runs one description. Taking a transition raises the description's
// transition event, leaves the current state, enters the new one, and only then makes it
// current.
//
// A request made while a change is under way (from an enter, exit or transition notification)
// waits until that change has completed and then runs, requests in the order they were made;
// each is judged against the state current when it runs. So listeners always see a whole change,
// and CurrentState ends at the state entered last.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/levels/state_machine/IStateBehaviour.h"
#include "game/levels/state_machine/StateTransition.h"

namespace game {

class StateMachineDescription;

class StateMachineRunner : public engine::Object {
public:
    // Initialises every state and transition of the description, in list order, each state
    // once. Enters nothing yet (Start).
    explicit StateMachineRunner(StateMachineDescription& description);

    // Enters the description's starting state: no state is left, no transition is announced.
    void Start();

    // A manual request: the default state always (left and entered again if current), otherwise
    // the first Manual or AutomaticAndManual transition from the current state to newState.
    // Refusals are logged as errors and change nothing.
    void StartTransition(IStateBehaviour* newState);
    // Takes the first automatic transition from the current state whose conditions hold; at most
    // one a call.
    void CheckAutomaticTransition();
    void Update() { CheckAutomaticTransition(); }
    // Announces transition, then changes to its endState.
    void SetCurrentState(const StateTransition& transition);
    // Leaves the current state, enters newState, makes it current.
    void SetCurrentState(IStateBehaviour* newState);

    [[nodiscard]] IStateBehaviour* CurrentState() const { return m_currentState.get(); }
    // The transitions from the current state that requests may take, in list order.
    [[nodiscard]] std::vector<const StateTransition*> GetAvailableManualTransitions() const;

private:
    struct Request {
        enum class Kind { Start, Take, Change } kind;
        engine::Ref<IStateBehaviour> state;
        StateTransition transition;
    };
    // The views of the description's live list, filtered at each use.
    [[nodiscard]] bool IsAvailable(const StateTransition& t) const;
    [[nodiscard]] bool IsAutomatic(const StateTransition& t) const {
        return IsAvailable(t) && t.transitionMode != TransitionMode::Manual;
    }
    [[nodiscard]] bool IsManual(const StateTransition& t) const {
        return IsAvailable(t) && t.transitionMode != TransitionMode::Automatic;
    }

    // Runs the request now, or queues it when a change is under way.
    void Submit(Request request);
    void Run(const Request& request);
    void RunStartTransition(IStateBehaviour* newState);
    void Take(const StateTransition& transition);
    void Change(IStateBehaviour* newState);
    void RunPending();

    // Marks a change under way for its lifetime. The outermost one clears the mark when it ends
    // and, when it ends by an exception, drops the requests queued meanwhile: they were made
    // against a change that never completed.
    class ChangeScope {
    public:
        ChangeScope(StateMachineRunner& runner, bool outer) noexcept;
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        StateMachineRunner& runner_;
        bool outer_;
        int exceptions_;
    };

    engine::Ref<StateMachineDescription> _stateMachineDescription;
    engine::Ref<IStateBehaviour> m_currentState;
    std::vector<engine::Ref<IStateBehaviour>> _initializedStates;
    // The transition a request for the default state takes (from the state current then).
    StateTransition defaultTransition_;
    std::vector<Request> pending_;
    bool changing_ = false;
    bool runningPending_ = false;
};

}  // namespace game
