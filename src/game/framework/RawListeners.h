// The raw listeners: like the typed data and event listeners, but over any value asset's
// OnRawValueChange or any event asset's OnRawInvoked, passing the value boxed. Their action
// lists hand wired operations no argument (a boxed value has no operation argument kind);
// listeners added in code get the BoxedValue.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/BoxedValue.h"
#include "game/framework/ScriptableData.h"
#include "game/framework/ScriptableEvent.h"
#include "game/framework/Subscription.h"

namespace game {

class RawScriptableDataListener : public engine::Component {
public:
    engine::Ref<ScriptableData<>> m_data;
    bool raiseWhenEnabled = false;
    engine::ActionList<BoxedValue> m_event;

    void OnEnable() override;
    void OnDisable() override { subscription_.Stop(); }
    void OnDestroy() override { subscription_.Stop(); }

private:
    void Raise(const BoxedValue& value) { m_event.Invoke(value); }
    Subscription<RawValueChangeEvent> subscription_;
};

class RawScriptableEventListener : public engine::Component {
public:
    engine::Ref<BaseScriptableEvent> m_event;
    engine::ActionList<BoxedValue> OnInvoked;

    // Subscribes to m_event; an empty m_event is the engine's null-reference error.
    void OnEnable() override;
    void OnDisable() override { subscription_.Stop(); }
    void OnDestroy() override { subscription_.Stop(); }

private:
    void Raise(const BoxedValue& value) { OnInvoked.Invoke(value); }
    Subscription<RawInvokedEvent> subscription_;
};

}  // namespace game
