// SQLite backend of the key-value store: one save file in WAL mode with full syncs. Every set or
// delete is committed, durably, before it returns (a set of the value already stored writes
// nothing); Save() checkpoints the WAL into the main file. The store holds an exclusive lock on
// the file while open, so a second store (in this process or another) is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Not thread-safe: use one store from one thread at a time. Reads that fail (a file damaged
// while open) and writes that fail throw StoreError naming the file.
//
// An entry that cannot be read as asked (another type, a value its type cannot hold) reads as the
// default with a warning naming the key, what it holds and the value used. Before such an entry
// is first overwritten or deleted, the whole save is copied beside itself as FILE.damaged-N
// (once per store), so that nothing the file held is lost.
class SqliteStore final : public KeyValueStore {
public:
    // Opens the save file at path, creating it (or initialising a 0-byte file) when needed.
    // A file that is damaged or is not a save store is refused with StoreError and left as is;
    // so is a file or folder this process cannot write, and a save another store holds open.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::string& path() const { return path_; }
    // The damaged copy made before an unreadable entry was overwritten; "" when none was needed.
    const std::string& damagedCopy() const { return damagedCopy_; }

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    // The entries table only: the save-store marker lives in the file's header, not in it.
    [[nodiscard]] std::vector<StoreEntry> Entries() const override;
    void DeleteAll() override;
    void Save() override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    void OpenReadWrite();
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
    // True when key holds an entry of this type with exactly this value.
    bool Holds(std::string_view key, int type, int64_t value) const;
    bool Holds(std::string_view key, std::string_view text) const;
    // Warns, once per key, that the entry the lookup statement is on cannot be read as wanted
    // and that `used` is read instead.
    void ReportUnreadable(std::string_view key, const char* wanted, const std::string& used) const;
    // Around every write of key: the damaged copy first when key is unreadable, and afterwards
    // key is no longer unreadable.
    void BeforeOverwriting(std::string_view key);
    void Overwrote(std::string_view key);
    void KeepDamagedCopy(const std::string& key, const std::string& what);
    // Throws StoreError unless rc is SQLITE_OK or SQLITE_DONE; verb and key describe the action.
    void Check(int rc, const char* verb, std::string_view key) const;
    [[noreturn]] void Fail(const std::string& action) const;

    std::string path_;
    int lockFd_ = -1;  // the save file, open for the lock only
    sqlite3* db_ = nullptr;
    Statement get_;
    Statement has_;
    Statement set_;
    Statement delete_;
    Statement deleteAll_;
    Statement entries_;
    // Unreadable keys met so far, each with what it holds.
    mutable std::map<std::string, std::string, std::less<>> damaged_;
    std::string damagedCopy_;
};

}  // namespace engine
