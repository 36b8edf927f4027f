// Preprocessors<T>: the process-wide map from data-bank key to the ordered list of preprocessors
// a value passes through before it is stored under that key (see DataProvider<T>::SetValue).
// The lists hold non-owning references: a destroyed preprocessor is skipped.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/DataBank.h"
#include "game/framework/DataKey.h"
#include "game/framework/DataPreprocessor.h"

namespace game {

template <class T>
class Preprocessors {
public:
    using Preprocessor = DataPreprocessor<T>;
    using List = std::vector<engine::Ref<Preprocessor>>;
    Preprocessors() = delete;

    // Appends p to the key's list (created on first use), even if it is already there.
    static void AddPreprocessor(const DataKey& key, Preprocessor& p) { Map()[key].push_back(&p); }
    // Removes the first occurrence of p from the key's list.
    static void RemovePreprocessor(const DataKey& key, const Preprocessor& p) {
        auto& map = Map();
        auto it = map.find(key);
        if (it == map.end()) return;
        List& list = it->second;
        for (auto e = list.begin(); e != list.end(); ++e)
            if (e->get() == &p) {
                list.erase(e);
                return;
            }
    }
    // True when the key's list holds at least one preprocessor.
    [[nodiscard]] static bool HasPreprocessor(const DataKey& key) {
        const auto& map = Map();
        auto it = map.find(key);
        return it != map.end() && !it->second.empty();
    }
    // The key's list (empty when it has none).
    [[nodiscard]] static const List& GetPreprocessors(const DataKey& key) {
        static const List none;
        const auto& map = Map();
        auto it = map.find(key);
        return it == map.end() ? none : it->second;
    }
    // value passed through the key's preprocessors, in list order.
    [[nodiscard]] static T Apply(const DataKey& key, T value) {
        auto& map = Map();
        auto it = map.find(key);
        if (it == map.end()) return value;
        // By index: a preprocessor may append to the list while it runs (map entries are never
        // erased, so the reference stays valid).
        const List& list = it->second;
        for (size_t i = 0; i < list.size(); ++i)
            if (Preprocessor* p = list[i].get()) value = p->OnValueChange(value);
        return value;
    }

private:
    using Lists = std::unordered_map<DataKey, List, DataKey::Hash>;
    static Lists& Map() {
        static Lists lists;
        [[maybe_unused]] static const bool registered =
            (DataBank::RegisterStore([] { Map().clear(); }), true);
        return lists;
    }
};

}  // namespace game
