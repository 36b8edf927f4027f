// EventStateBehaviour: invokes an event asset when its state is entered and another when it is
// left; either may be left empty.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/framework/ScriptableEvent.h"
#include "game/levels/state_machine/IStateBehaviour.h"
#include "game/levels/state_machine/StateMachineRunner.h"

namespace game {

class EventStateBehaviour : public IStateBehaviour {
public:
    std::string _name;
    engine::Ref<StateMachineRunner> Runner;
    engine::Ref<ScriptableEvent> onEnter;
    engine::Ref<ScriptableEvent> onExit;

    [[nodiscard]] const std::string& Name() const override { return _name; }
    void OnEnterState(IStateBehaviour&) override {
        if (ScriptableEvent* e = onEnter.get()) e->Invoke();
    }
    void OnExitState(IStateBehaviour&) override {
        if (ScriptableEvent* e = onExit.get()) e->Invoke();
    }
    void Initialize(StateMachineRunner& runner) override { Runner = runner; }
};

}  // namespace game
