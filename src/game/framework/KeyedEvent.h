// KeyedEvent<Provider, Args...>: the subscribe/unsubscribe face of one key of an event store,
// what value assets, accessors and event assets hand out as OnValueChange, OnRawValueChange,
// OnInvoked and OnRawInvoked:
//
//   playerValue.OnValueChange().Subscribe(this, &EvolutionUnitTag::OnValueChanged);
//   playerValue.OnValueChange().Unsubscribe(this, &EvolutionUnitTag::OnValueChanged);
//
// Subscribing does not call the handler; subscribing the same handler twice keeps one entry.
#pragma once

#include <utility>

#include "game/framework/DataKey.h"
#include "game/framework/Handler.h"

namespace game {

template <class Provider, class... Args>
class KeyedEvent {
public:
    using HandlerType = Handler<Args...>;

    explicit KeyedEvent(DataKey key) : key_(std::move(key)) {}

    void Subscribe(const HandlerType& h) const { Provider::RegisterEvent(key_, h); }
    void Unsubscribe(const HandlerType& h) const { Provider::UnregisterEvent(key_, h); }
    template <class Target, class Method>
    void Subscribe(Target* target, Method method) const {
        Subscribe(HandlerType(target, method));
    }
    template <class Target, class Method>
    void Unsubscribe(Target* target, Method method) const {
        Unsubscribe(HandlerType(target, method));
    }
    void operator+=(const HandlerType& h) const { Subscribe(h); }
    void operator-=(const HandlerType& h) const { Unsubscribe(h); }

    const DataKey& key() const { return key_; }
    [[nodiscard]] size_t HandlerCount() const { return Provider::HandlerCount(key_); }

private:
    DataKey key_;
};

}  // namespace game
