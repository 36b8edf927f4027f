// EventProvider<T>: the process-wide map from data-bank key to the handlers of changes of a T
// value. EventProvider<> (no value type) holds the payload-free handlers of ScriptableEvent.
//
// A handler is identified by its target and operation (see Handler.h): registering it twice keeps
// one entry. Invoke calls a snapshot of the key's handlers in registration order; a handler
// added or removed meanwhile takes effect from the next notification, and an exception thrown
// by a handler stops the notification and propagates to the caller.
#pragma once

#include <unordered_map>

#include "game/framework/DataBank.h"
#include "game/framework/DataKey.h"
#include "game/framework/Handler.h"
#include "game/framework/HandlerSet.h"

namespace game {

namespace detail {
// One store of handler sets per handler type.
template <class H>
class HandlerStore {
public:
    static void Register(const DataKey& key, const H& h) { Map()[key].Add(h); }
    static void Unregister(const DataKey& key, const H& h) {
        auto& map = Map();
        auto it = map.find(key);
        if (it != map.end()) it->second.Remove(h);
    }
    template <class... A>
    static void Invoke(const DataKey& key, const A&... args) {
        auto& map = Map();
        auto it = map.find(key);
        if (it == map.end()) return;
        it->second.Invoke(args...);
    }
    static size_t Count(const DataKey& key) {
        auto& map = Map();
        auto it = map.find(key);
        return it == map.end() ? 0 : it->second.size();
    }
    static void Clear() { Map().clear(); }

private:
    using Sets = std::unordered_map<DataKey, HandlerSet<H>, DataKey::Hash>;
    static Sets& Map() {
        static Sets sets;
        [[maybe_unused]] static const bool registered = (DataBank::RegisterStore(&Clear), true);
        return sets;
    }
};
}  // namespace detail

template <class T = void>
class EventProvider {
public:
    using HandlerType = Handler<const T&>;
    EventProvider() = delete;

    // Adds h to the key's set (created on first use) unless it holds it already.
    static void RegisterEvent(const DataKey& key, const HandlerType& h) { Store::Register(key, h); }
    // Removes h from the key's set if present.
    static void UnregisterEvent(const DataKey& key, const HandlerType& h) {
        Store::Unregister(key, h);
    }
    // Calls the key's handlers with value (nothing when the key has none).
    static void Invoke(const DataKey& key, const T& value) { Store::Invoke(key, value); }
    [[nodiscard]] static size_t HandlerCount(const DataKey& key) { return Store::Count(key); }

private:
    using Store = detail::HandlerStore<HandlerType>;
};

// The payload-free handlers of ScriptableEvent.
template <>
class EventProvider<void> {
public:
    using HandlerType = Handler<>;
    EventProvider() = delete;

    static void RegisterEvent(const DataKey& key, const HandlerType& h) { Store::Register(key, h); }
    static void UnregisterEvent(const DataKey& key, const HandlerType& h) {
        Store::Unregister(key, h);
    }
    static void Invoke(const DataKey& key) { Store::Invoke(key); }
    [[nodiscard]] static size_t HandlerCount(const DataKey& key) { return Store::Count(key); }
    // Forgets every payload-free handler; run once at application start, before the splash
    // screen, so handlers of an earlier run in the same process do not linger.
    static void Initialise() { Store::Clear(); }

private:
    using Store = detail::HandlerStore<HandlerType>;
};

}  // namespace game
