// InvokeAfterDelay: raises the designer-wired onDelayOver `delay` seconds of scaled game time
// after it is enabled. Each enabling starts one full delay; disabling it (or its object) before
// the delay is over cancels that call.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class InvokeAfterDelay : public engine::Component {
public:
    float delay = 1;
    engine::ActionList<> onDelayOver;

    void OnEnable() override;
    void OnDisable() override;

    // Raises onDelayOver now.
    void Call() { onDelayOver.Invoke(); }

private:
    engine::Routine CallAfterDelay();

    engine::RoutineHandle pending_;
};

}  // namespace game
