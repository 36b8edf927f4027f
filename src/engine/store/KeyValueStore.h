// The persistent key-value store: 32-bit integers, 32-bit floats and texts under text keys.
// Backends: MemoryStore (tests), SqliteStore (a save file, for play) and BrowserStore (the
// browser's localStorage, for the web build; BrowserStore.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

// Raised when a store cannot be opened or written: the message names the file and the cause.
class StoreError : public EngineError {
public:
    using EngineError::EngineError;
};

// One entry of a store as it holds it: the key, the type and the value of that type (the other
// two value fields stay at their defaults).
struct StoreEntry {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::Int;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    bool operator==(const StoreEntry&) const = default;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    // An entry that holds another type than asked for reads as the default.
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    // Setting replaces whatever the key held, of any type.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Every entry, sorted by key (bytewise). An entry no read could return as its type (a
    // damaged save's) is left out: the game reads it as absent anyway.
    [[nodiscard]] virtual std::vector<StoreEntry> Entries() const = 0;
    virtual void DeleteAll() = 0;
    // Makes every change durable. The SQLite store commits each set before returning, so this
    // is a checkpoint there; the memory store has nothing to do.
    virtual void Save() = 0;
};

class MemoryStore;
class SqliteStore;

// Opens (or creates) a SQLite save file. Throws StoreError naming the file when it is damaged or
// is not a save store; such a file is never modified.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);
std::unique_ptr<KeyValueStore> MakeMemoryStore();

}  // namespace engine
