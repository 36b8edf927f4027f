// ScriptableEventListener: runs the designer-wired OnInvoked while it is enabled and its event
// asset is invoked.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/ScriptableEvent.h"
#include "game/framework/Subscription.h"

namespace game {

class ScriptableEventListener : public engine::Component {
public:
    engine::Ref<ScriptableEvent> m_event;
    engine::ActionList<> OnInvoked;

    // Subscribes to m_event; an empty m_event is the engine's null-reference error.
    void OnEnable() override;
    void OnDisable() override { subscription_.Stop(); }
    void OnDestroy() override { subscription_.Stop(); }

private:
    void Raise() { OnInvoked.Invoke(); }
    Subscription<InvokedEvent> subscription_;
};

}  // namespace game
