// SQLite backend of the key-value store: one save file in WAL mode. Every set or delete is
// committed before it returns; Save() checkpoints the WAL into the main file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Not thread-safe: use one store from one thread at a time. Reads that fail (a file damaged
// while open) and writes that fail throw StoreError naming the file.
class SqliteStore final : public KeyValueStore {
public:
    // Opens the save file at path, creating it (or initialising a 0-byte file) when needed.
    // A file that is damaged or is not a save store is refused with StoreError and left as is.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& path() const { return path_; }

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    void OpenReadWrite(bool create);
    void Configure();
    void CreateSchema();
    void PrepareStatements();
    void Exec(const char* sql, const char* action);
    void Close() noexcept;
    // Binds key and steps the lookup statement. True when a row was found; it stays current
    // until the statement is reset.
    bool LookUp(std::string_view key) const;
    // Binds key and type into the set statement (whose value is already bound) and runs it.
    void Upsert(std::string_view key, int type);
    // Throws StoreError unless rc is SQLITE_OK or SQLITE_DONE; verb and key describe the action.
    void Check(int rc, const char* verb, std::string_view key) const;
    [[noreturn]] void Fail(const std::string& action) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    Statement get_;
    Statement has_;
    Statement set_;
    Statement delete_;
    Statement deleteAll_;
};

}  // namespace engine
