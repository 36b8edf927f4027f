// In-memory backend of the key-value store: entries live in a map and vanish with the store.
// Used by tests and anywhere persistence is not wanted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    [[nodiscard]] std::vector<StoreEntry> Entries() const override;
    void DeleteAll() override;
    void Save() override {}

    // The entry's value when it holds a T (int32_t, float or std::string), otherwise null.
    template <typename T>
    [[nodiscard]] const T* Find(std::string_view key) const {
        const auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : std::get_if<T>(&it->second);
    }

private:
    // Each entry holds exactly one of the three types.
    using Value = std::variant<int32_t, float, std::string>;

    void Put(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace engine
