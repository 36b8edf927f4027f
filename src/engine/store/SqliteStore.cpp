// SQLite backend of the key-value store. The file is validated through a read-only connection
// before anything is written; statements are prepared once and take only bound parameters.
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <bit>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The save-store marker in the database header ("PUPS"), and the layout version of the file.
// The literal in kMarkSql must match kApplicationId.
constexpr int64_t kApplicationId = 0x50555053;
constexpr int64_t kFormatVersion = 1;
constexpr const char* kMarkSql = "PRAGMA application_id = 1347768403; PRAGMA user_version = 1";

// Values of the type column.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;  // the value column holds the float's 32 bits as an integer
constexpr int kTypeString = 3;

constexpr const char* kSchemaSql =
    "CREATE TABLE entries ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL, "
    "value NOT NULL"
    ") WITHOUT ROWID";

using LocalStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Resets a statement and drops its bindings when the scope ends, whatever happened.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

std::string Describe(const std::string& path) {
    return "Save store '" + path + "'";
}

std::string SqliteMessage(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Refuses to open the file: problem says what is wrong with it.
[[noreturn]] void Refuse(const std::string& path, const std::string& problem) {
    throw StoreError(Describe(path) + " " + problem);
}

[[noreturn]] void RefuseRead(const std::string& path, sqlite3* db, int rc) {
    const std::string detail = " (SQLite: " + SqliteMessage(db, rc) + ")";
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            Refuse(path, "is not a SQLite database, or its header is damaged" + detail);
        case SQLITE_CORRUPT:
            Refuse(path, "is damaged" + detail);
        default:
            Refuse(path, "could not be read" + detail);
    }
}

// Runs a constant query on a validating connection and hands every row to onRow.
template <typename OnRow>
void Query(const std::string& path, sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    LocalStatement statement(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) RefuseRead(path, db, rc);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
    if (rc != SQLITE_DONE) RefuseRead(path, db, rc);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const int size = sqlite3_column_bytes(statement, column);
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (size == 0 || text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

int64_t QueryInteger(const std::string& path, sqlite3* db, const char* sql) {
    int64_t value = 0;
    Query(path, db, sql, [&](sqlite3_stmt* row) { value = sqlite3_column_int64(row, 0); });
    return value;
}

// Checks, without writing anything, that the existing file at path is an intact save store.
void ValidateReadOnly(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const Connection db(raw);
    if (rc != SQLITE_OK) {
        Refuse(path, "cannot be opened (SQLite: " + SqliteMessage(raw, rc) + ")");
    }

    std::vector<std::string> problems;
    Query(path, raw, "PRAGMA quick_check",
          [&](sqlite3_stmt* row) { problems.push_back(ColumnText(row, 0)); });
    if (problems.size() != 1 || problems.front() != "ok") {
        Refuse(path, "is damaged (integrity check: " +
                         (problems.empty() ? std::string("no answer") : problems.front()) + ")");
    }

    if (QueryInteger(path, raw, "PRAGMA application_id") != kApplicationId) {
        Refuse(path, "is a SQLite database but not a save store (no save-store marker)");
    }
    const int64_t version = QueryInteger(path, raw, "PRAGMA user_version");
    if (version != kFormatVersion) {
        Refuse(path, "has save-store format version " + std::to_string(version) +
                         ", this build reads version " + std::to_string(kFormatVersion));
    }

    bool hasEntries = false;
    Query(path, raw, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* row) {
        const std::string type = ColumnText(row, 0);
        const std::string name = ColumnText(row, 1);
        if (type != "table" || name != "entries") {
            Refuse(path, "is not a save store (unexpected " + type + " '" + name + "')");
        }
        hasEntries = true;
    });
    if (!hasEntries) Refuse(path, "is not a save store (no entries table)");

    std::vector<std::string> columns;
    Query(path, raw, "SELECT name FROM pragma_table_info('entries')",
          [&](sqlite3_stmt* row) { columns.push_back(ColumnText(row, 0)); });
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        Refuse(path, "is not a save store (the entries table has other columns)");
    }

    // Reads every entry once, so that a damaged row is found now rather than mid-game.
    Query(path, raw, "SELECT key, type, value FROM entries", [](sqlite3_stmt*) {});
}

// Binds text without copying it; the text must outlive the statement's next step.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw StoreError("Save store path is empty");

    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path_, error);
    bool create = false;
    bool initialise = false;
    if (status.type() == fs::file_type::not_found) {
        create = true;
        initialise = true;
    } else if (error) {
        Refuse(path_, "cannot be inspected (" + error.message() + ")");
    } else if (!fs::is_regular_file(status)) {
        Refuse(path_, "is not a regular file");
    } else if (fs::file_size(path_, error) == 0 && !error) {
        initialise = true;
    } else {
        ValidateReadOnly(path_);
    }

    try {
        OpenReadWrite(create);
        Configure();
        if (initialise) CreateSchema();
        PrepareStatements();
    } catch (...) {
        Close();
        throw;
    }
}

SqliteStore::~SqliteStore() {
    Close();
}

void SqliteStore::Close() noexcept {
    get_.reset();
    has_.reset();
    set_.reset();
    delete_.reset();
    deleteAll_.reset();
    // The last connection to close checkpoints the WAL and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::OpenReadWrite(bool create) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Refuse(path_, std::string(create ? "cannot be created" : "cannot be opened for writing") +
                          " (SQLite: " + SqliteMessage(db_, rc) + ")");
    }
    sqlite3_extended_result_codes(db_, 1);
}

void SqliteStore::Exec(const char* sql, const char* action) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(action);
}

void SqliteStore::Configure() {
    // journal_mode answers with the mode in force afterwards.
    std::string mode;
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
        const Statement statement(raw);
        if (rc == SQLITE_OK) rc = sqlite3_step(raw);
        if (rc != SQLITE_ROW) Fail("switch to WAL journal mode");
        mode = ColumnText(raw, 0);
    }
    if (mode != "wal") {
        Refuse(path_, "cannot use WAL journal mode (SQLite kept '" + mode + "')");
    }
    // With WAL, NORMAL still commits every change; only Save()'s checkpoint syncs to disk.
    Exec("PRAGMA synchronous = NORMAL", "set the synchronous mode");
}

void SqliteStore::CreateSchema() {
    Exec("BEGIN IMMEDIATE", "start creating the schema");
    try {
        Exec(kSchemaSql, "create the entries table");
        Exec(kMarkSql, "write the save-store marker");
        Exec("COMMIT", "commit the schema");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStore::PrepareStatements() {
    const auto prepare = [this](const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        Statement statement(raw);
        if (rc != SQLITE_OK) Fail("prepare statements");
        return statement;
    };
    get_ = prepare("SELECT type, value FROM entries WHERE key = ?1");
    has_ = prepare("SELECT 1 FROM entries WHERE key = ?1");
    set_ = prepare(
        "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    delete_ = prepare("DELETE FROM entries WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM entries");
}

void SqliteStore::Fail(const std::string& action) const {
    throw StoreError(Describe(path_) + ": cannot " + action +
                     " (SQLite: " + SqliteMessage(db_, SQLITE_ERROR) + ")");
}

void SqliteStore::Check(int rc, const char* verb, std::string_view key) const {
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return;
    Fail(std::string(verb) + " key '" + std::string(key) + "'");
}

bool SqliteStore::LookUp(std::string_view key) const {
    sqlite3_stmt* statement = get_.get();
    Check(BindText(statement, 1, key), "read", key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    Check(rc, "read", key);
    return false;
}

bool SqliteStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = has_.get();
    const ResetOnExit reset(statement);
    Check(BindText(statement, 1, key), "read", key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    Check(rc, "read", key);
    return false;
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) const {
    sqlite3_stmt* row = get_.get();
    const ResetOnExit reset(row);
    if (!LookUp(key) || sqlite3_column_int(row, 0) != kTypeInt ||
        sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<int32_t>(value);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    sqlite3_stmt* row = get_.get();
    const ResetOnExit reset(row);
    if (!LookUp(key) || sqlite3_column_int(row, 0) != kTypeFloat ||
        sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        return defaultValue;
    }
    const sqlite3_int64 bits = sqlite3_column_int64(row, 1);
    if (bits < 0 || bits > std::numeric_limits<uint32_t>::max()) return defaultValue;
    return std::bit_cast<float>(static_cast<uint32_t>(bits));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    sqlite3_stmt* row = get_.get();
    const ResetOnExit reset(row);
    if (!LookUp(key) || sqlite3_column_int(row, 0) != kTypeString ||
        sqlite3_column_type(row, 1) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    return ColumnText(row, 1);
}

void SqliteStore::Upsert(std::string_view key, int type) {
    sqlite3_stmt* statement = set_.get();
    Check(BindText(statement, 1, key), "set", key);
    Check(sqlite3_bind_int(statement, 2, type), "set", key);
    Check(sqlite3_step(statement), "set", key);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    const ResetOnExit reset(set_.get());
    Check(sqlite3_bind_int64(set_.get(), 3, value), "set", key);
    Upsert(key, kTypeInt);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    const ResetOnExit reset(set_.get());
    // The bit pattern, not a double, so that every float (NaN payloads, -0) reads back exactly.
    const sqlite3_int64 bits = std::bit_cast<uint32_t>(value);
    Check(sqlite3_bind_int64(set_.get(), 3, bits), "set", key);
    Upsert(key, kTypeFloat);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    const ResetOnExit reset(set_.get());
    Check(BindText(set_.get(), 3, value), "set", key);
    Upsert(key, kTypeString);
}

void SqliteStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = delete_.get();
    const ResetOnExit reset(statement);
    Check(BindText(statement, 1, key), "delete", key);
    Check(sqlite3_step(statement), "delete", key);
}

void SqliteStore::DeleteAll() {
    sqlite3_stmt* statement = deleteAll_.get();
    const ResetOnExit reset(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("delete all entries");
}

void SqliteStore::Save() {
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail("checkpoint the WAL into the file");
}

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) {
    return std::make_unique<SqliteStore>(path);
}

}  // namespace engine
