// IStateBehaviour: what the state machine enters and leaves. A state asset is one, and so is each
// behaviour in a state's list; the runner initialises them before the first change.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "game/framework/DataKey.h"
#include "game/framework/DataTraits.h"

namespace game {

class StateMachineRunner;

class IStateBehaviour : public engine::Asset {
public:
    [[nodiscard]] virtual const std::string& Name() const = 0;
    virtual void OnEnterState(IStateBehaviour& parentState) = 0;
    virtual void OnExitState(IStateBehaviour& parentState) = 0;
    virtual void Initialize(StateMachineRunner& runner) = 0;

    // The named events of this state: "On" + Name + "Enter" / "Exit", with the name as payload.
    struct EventKeys {
        DataKey enter;
        DataKey exit;
        NullableString name;
    };
    // Made once (again only after a rename), so raising an event builds no text.
    [[nodiscard]] const EventKeys& Events() const {
        const std::string& current = Name();
        if (!events_.name || *events_.name != current) {
            events_.enter = DataKey("On" + current + "Enter");
            events_.exit = DataKey("On" + current + "Exit");
            events_.name = current;
        }
        return events_;
    }

private:
    mutable EventKeys events_;
};

}  // namespace game
