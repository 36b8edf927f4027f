#include "game/levels/state_machine/StateMachineManager.h"

#include "engine/core/Log.h"

namespace game {

void StateMachineManager::OnStart() {
    StateMachineDescription* d = description.get();
    if (!d) return;
    if (!d->_startingState) {
        engine::Log::Error("The State Machine \"" + d->Name() + "\" needs a starting state.");
        return;
    }
    _runner = std::make_unique<StateMachineRunner>(*d);
    // Handed over before the starting state is entered, so that requests made by its listeners
    // reach this runner.
    d->SetRunner(_runner.get());
    _runner->Start();
}

}  // namespace game
