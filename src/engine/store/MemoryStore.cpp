// In-memory backend of the key-value store: a map from key to a one-of-three-types value.
#include "engine/store/MemoryStore.h"

#include <utility>

namespace engine {

// Looks the key up by view first, which the map's transparent comparator allows, so a key string
// is built only for a new entry. Overwriting replaces the type along with the value: after
// SetInt("a", 1) and SetFloat("a", 2.0f), GetInt("a", 5) returns 5.
void MemoryStore::Put(std::string_view key, Value value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

bool MemoryStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

// Find gives null both for an absent key and for an entry of another type, so either case yields
// the default; numbers are not converted between int and float.
int32_t MemoryStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    // The variant holds an owning string, so the viewed text is copied and need not outlive the
    // call.
    Put(key, std::string(value));
}

// Deleting an absent key does nothing.
void MemoryStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

// Returns copies in ascending key order, the map's own order; later changes to the store don't
// affect them.
std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
        StoreEntry& e = out.emplace_back();
        e.key = key;
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            e.type = StoreEntry::Type::Int;
            e.intValue = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e.type = StoreEntry::Type::Float;
            e.floatValue = *f;
        } else {
            e.type = StoreEntry::Type::String;
            // Only the string alternative is left here; a fourth type added to Value without its
            // own branch would make std::get throw.
            e.stringValue = std::get<std::string>(value);
        }
    }
    return out;
}

void MemoryStore::DeleteAll() {
    entries_.clear();
}

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
