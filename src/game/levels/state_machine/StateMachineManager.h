// StateMachineManager: runs its description in the scene. When first active it creates the
// runner (which enters the starting state) and hands it to the description; every frame it lets
// the runner take an automatic transition. The runner goes with the manager, and the
// description's handle to it then reads empty.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/levels/state_machine/StateMachineDescription.h"
#include "game/levels/state_machine/StateMachineRunner.h"

namespace game {

class StateMachineManager : public engine::Component {
public:
    engine::Ref<StateMachineDescription> description;

    // Without a starting state the description gets no runner: an error is logged.
    void OnStart() override;
    void OnUpdate() override {
        if (_runner) _runner->CheckAutomaticTransition();
    }
    void OnDestroy() override { _runner.reset(); }

    [[nodiscard]] StateMachineRunner* Runner() const { return _runner.get(); }

private:
    std::unique_ptr<StateMachineRunner> _runner;
};

}  // namespace game
