// DataProvider<T>: the process-wide map from data-bank key to the current T value. Every value
// asset, accessor and listener naming the same key sees the same value. Entries are never
// removed: a value written in one scene is still there after any number of scene loads.
//
// SetValue is the heart of the data bank:
//   1. the value passes through the key's preprocessors, in list order;
//   2. if the key holds a value that is not an empty reference, an empty reference is refused,
//      and a value equal to the stored one is dropped: nothing is stored, nobody notified;
//   3. the value is stored;
//   4. the key's change handlers are notified with it (EventProvider<T>::Invoke).
// So the change event fires on the first assignment, on every real change and on every
// assignment over a stored empty reference. A handler's exception propagates out of SetValue
// with the new value already stored.
#pragma once

#include <unordered_map>

#include "engine/core/Errors.h"
#include "game/framework/DataBank.h"
#include "game/framework/DataKey.h"
#include "game/framework/DataTraits.h"
#include "game/framework/EventProvider.h"
#include "game/framework/Preprocessors.h"

namespace game {

template <class T>
class DataProvider {
public:
    DataProvider() = delete;

    // The stored value. Throws engine::KeyNotFoundError when nothing was stored under key.
    [[nodiscard]] static T GetValue(const DataKey& key) {
        const auto& map = Map();
        auto it = map.find(key);
        if (it == map.end())
            throw engine::KeyNotFoundError("The data bank holds no value under the key " +
                                           key.Describe());
        return it->second;
    }
    // True and the stored value; false (out untouched) when nothing was stored under key.
    static bool TryGetValue(const DataKey& key, T& out) {
        const auto& map = Map();
        auto it = map.find(key);
        if (it == map.end()) return false;
        out = it->second;
        return true;
    }
    [[nodiscard]] static bool HasValue(const DataKey& key) { return Map().count(key) != 0; }

    static void SetValue(const DataKey& key, T newValue) {
        T v = Preprocessors<T>::Apply(key, std::move(newValue));
        auto& map = Map();
        auto it = map.find(key);
        if (it == map.end()) {
            map.emplace(key, v);
        } else {
            if (!data_traits::IsEmptyReference(it->second)) {
                if (data_traits::IsEmptyReference(v)) return;
                if (data_traits::Equals(it->second, v)) return;
            }
            it->second = v;
        }
        // Handlers get this call's value: one of them may assign the key again meanwhile.
        EventProvider<T>::Invoke(key, v);
    }

    // True when the value stored under key is an empty reference; always false for value types
    // (and when nothing is stored).
    [[nodiscard]] static bool IsNullAssignment(const DataKey& key, const T& /*newValue*/) {
        if constexpr (!data_traits::kIsReference<T>) {
            return false;
        } else {
            const auto& map = Map();
            auto it = map.find(key);
            return it != map.end() && data_traits::IsEmptyReference(it->second);
        }
    }

    static void RegisterOnValueChange(const DataKey& key, const Handler<const T&>& h) {
        EventProvider<T>::RegisterEvent(key, h);
    }
    static void UnregisterOnValueChange(const DataKey& key, const Handler<const T&>& h) {
        EventProvider<T>::UnregisterEvent(key, h);
    }

private:
    using Values = std::unordered_map<DataKey, T, DataKey::Hash>;
    static Values& Map() {
        static Values values;
        [[maybe_unused]] static const bool registered =
            (DataBank::RegisterStore([] { Map().clear(); }), true);
        return values;
    }
};

}  // namespace game
