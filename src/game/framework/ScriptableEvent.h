// Data-bank event assets. ScriptableEvent is a payload-free event: Invoke notifies the handlers
// subscribed to OnInvoked under the asset's name (EventProvider<>), and nobody else. Events are
// always keyed by name, whatever UseNameAsKey says.
//
// The typed events (TypedScriptableEvent<T>, kinds IntScriptableEvent...) carry a value; they
// notify their typed handlers, then the OnRawInvoked handlers with the value boxed. They exist
// for input layers; the game itself raises only ScriptableEvent.
#pragma once

#include "game/framework/BoxedValue.h"
#include "game/framework/DataTraits.h"
#include "game/framework/EventProvider.h"
#include "game/framework/KeyedEvent.h"
#include "game/framework/OtherScriptableData.h"
#include "game/framework/ReferenceBase.h"

namespace game {

using InvokedEvent = KeyedEvent<EventProvider<>>;
using RawInvokedEvent = KeyedEvent<EventProvider<BoxedValue>, const BoxedValue&>;

class BaseScriptableEvent : public ReferenceBase {
public:
    // Handlers taking the event's value boxed, under the name in EventProvider<BoxedValue>.
    [[nodiscard]] RawInvokedEvent OnRawInvoked() const { return RawInvokedEvent(Key()); }
    virtual void Invoke() = 0;

protected:
    [[nodiscard]] bool KeyedByName() const override { return true; }
};

class ScriptableEvent : public BaseScriptableEvent {
public:
    // Notifies the OnInvoked handlers (not the OnRawInvoked ones).
    void Invoke() override { EventProvider<>::Invoke(Key()); }
    [[nodiscard]] virtual InvokedEvent OnInvoked() const { return InvokedEvent(Key()); }
};

template <class T>
class TypedScriptableEvent : public BaseScriptableEvent {
public:
    using InvokedWith = KeyedEvent<EventProvider<T>, const T&>;

    // Typed handlers first, then the raw ones.
    virtual void Invoke(const T& value) {
        EventProvider<T>::Invoke(Key(), value);
        EventProvider<BoxedValue>::Invoke(Key(), data_traits::Box(value));
    }
    // Invokes with T's default.
    void Invoke() override { Invoke(T{}); }
    [[nodiscard]] virtual InvokedWith OnInvoked() const { return InvokedWith(Key()); }
};

class IntScriptableEvent : public TypedScriptableEvent<int> {};
class FloatScriptableEvent : public TypedScriptableEvent<float> {};
class BoolScriptableEvent : public TypedScriptableEvent<bool> {};
class StringScriptableEvent : public TypedScriptableEvent<NullableString> {};
class Vector2ScriptableEvent : public TypedScriptableEvent<engine::Vector2> {};
class Vector3ScriptableEvent : public TypedScriptableEvent<engine::Vector3> {};
class QuaternionScriptableEvent : public TypedScriptableEvent<engine::Quaternion> {};

}  // namespace game
