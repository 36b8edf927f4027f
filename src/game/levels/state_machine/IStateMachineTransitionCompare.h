// IStateMachineTransitionCompare: one condition of a transition; the transition is taken
// automatically when any of its conditions holds.
#pragma once

#include "engine/core/Asset.h"

namespace game {

class IStateMachineTransitionCompare : public engine::Asset {
public:
    [[nodiscard]] virtual bool Value() const = 0;
    virtual void Initialize() {}
};

}  // namespace game
