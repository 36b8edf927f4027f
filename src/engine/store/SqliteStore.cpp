// SQLite backend of the key-value store. The file is validated through a read-only connection
// before anything is written; statements are prepared once and take only bound parameters.
#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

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

std::string SystemReason(int error) {
    return std::system_category().message(error);
}

// The folder the save's journal files (-wal, -shm) are made in.
std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Refuses a folder this process cannot create files in (file modes for anyone but root; the
// immutable flag and read-only mounts for root too).
void RequireWritableFolder(const std::string& path) {
    const std::string folder = FolderOf(path);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        Refuse(path, "cannot be used: cannot write in folder '" + folder + "' (" +
                         SystemReason(errno) + ")");
    }
}

// Opens the file for writing (creating it when create is set), without changing it: a file this
// process may not write (its mode, the immutable or append-only flag, a read-only mount) is
// refused here, before SQLite makes its journal files.
int OpenForWriting(const std::string& path, bool create) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0), 0644);
    if (fd >= 0) return fd;
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY) {
        Refuse(path, "is read-only (" + SystemReason(error) + ")");
    }
    Refuse(path, std::string(create ? "cannot be created" : "cannot be opened for writing") + " (" +
                     SystemReason(error) + ")");
}

// Takes the lock that keeps a second pupline off the save while this store is open. It is an
// flock lock, apart from SQLite's own record locks, and goes with the process however it ends.
void LockExclusively(const std::string& path, int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EWOULDBLOCK) {
        Refuse(path, "is in use by another pupline (close it first; only one may play on a save)");
    }
    Refuse(path, "cannot be locked (" + SystemReason(error) + ")");
}

// What a row of the entries table holds, in words: "the integer 7", "the text 'seven'".
std::string DescribeValue(sqlite3_stmt* row) {
    const int type = sqlite3_column_int(row, 0);
    std::string what;
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 1);
            if (type == kTypeFloat && value >= 0 && value <= std::numeric_limits<uint32_t>::max()) {
                char text[32];
                std::snprintf(
                    text, sizeof text, "%.9g",
                    static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(value))));
                return std::string("the float ") + text;
            }
            what = "the integer " + std::to_string(value);
            if (value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max()) {
                what += " (beyond 32 bits)";
            }
            break;
        }
        case SQLITE_FLOAT: {
            char text[32];
            std::snprintf(text, sizeof text, "%.15g", sqlite3_column_double(row, 1));
            what = std::string("the real number ") + text;
            break;
        }
        case SQLITE_TEXT: {
            std::string text = ColumnText(row, 1);
            constexpr size_t kShown = 40;
            if (text.size() > kShown) text = text.substr(0, kShown) + "...";
            what = "the text '" + text + "'";
            break;
        }
        case SQLITE_BLOB:
            what = "a blob of " + std::to_string(sqlite3_column_bytes(row, 1)) + " bytes";
            break;
        default:
            what = "nothing (NULL)";
            break;
    }
    if (type != kTypeInt && type != kTypeFloat && type != kTypeString) {
        what += " under the unknown entry type " + std::to_string(type);
    } else if (type == kTypeString && sqlite3_column_type(row, 1) != SQLITE_TEXT) {
        what += " in a text entry";  // else "the integer 7, not a 32-bit integer" puzzles
    }
    return what;
}

// The value of a row whose type and value columns are `column` and the next one, when a read of
// that type can return it: the same rule for a key read and for a listing.
std::optional<int32_t> IntAt(sqlite3_stmt* row, int column) {
    if (sqlite3_column_int(row, column) != kTypeInt ||
        sqlite3_column_type(row, column + 1) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    const sqlite3_int64 value = sqlite3_column_int64(row, column + 1);
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<float> FloatAt(sqlite3_stmt* row, int column) {
    if (sqlite3_column_int(row, column) != kTypeFloat ||
        sqlite3_column_type(row, column + 1) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    const sqlite3_int64 bits = sqlite3_column_int64(row, column + 1);
    if (bits < 0 || bits > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return std::bit_cast<float>(static_cast<uint32_t>(bits));
}

std::optional<std::string> StringAt(sqlite3_stmt* row, int column) {
    if (sqlite3_column_int(row, column) != kTypeString ||
        sqlite3_column_type(row, column + 1) != SQLITE_TEXT) {
        return std::nullopt;
    }
    return ColumnText(row, column + 1);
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
    const bool create = status.type() == fs::file_type::not_found;
    if (create) {
        RequireWritableFolder(path_);
    } else if (error) {
        Refuse(path_, "cannot be inspected (" + error.message() + ")");
    } else if (!fs::is_regular_file(status)) {
        Refuse(path_, "is not a regular file");
    }

    try {
        lockFd_ = OpenForWriting(path_, create);
        if (!create) RequireWritableFolder(path_);
        LockExclusively(path_, lockFd_);
        struct stat info {};
        if (::fstat(lockFd_, &info) != 0) {
            Refuse(path_, "cannot be inspected (" + SystemReason(errno) + ")");
        }
        const bool initialise = info.st_size == 0;
        if (!initialise) ValidateReadOnly(path_);
        OpenReadWrite();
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
    entries_.reset();
    // The last connection to close checkpoints the WAL and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // Only after SQLite let go of the file: closing any descriptor of it drops the process's
    // record locks on it.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void SqliteStore::OpenReadWrite() {
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        Refuse(path_, "cannot be opened for writing (SQLite: " + SqliteMessage(db_, rc) + ")");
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
    // FULL syncs the WAL at every commit, so a commit that returned survives a power cut (NORMAL
    // would lose the commits since the last checkpoint).
    Exec("PRAGMA synchronous = FULL", "set the synchronous mode");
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
    entries_ = prepare("SELECT key, type, value FROM entries ORDER BY key");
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
    if (!LookUp(key)) return defaultValue;
    if (const std::optional<int32_t> value = IntAt(row, 0)) return *value;
    ReportUnreadable(key, "a 32-bit integer", std::to_string(defaultValue));
    return defaultValue;
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    sqlite3_stmt* row = get_.get();
    const ResetOnExit reset(row);
    if (!LookUp(key)) return defaultValue;
    if (const std::optional<float> value = FloatAt(row, 0)) return *value;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.9g", static_cast<double>(defaultValue));
    ReportUnreadable(key, "a float", shown);
    return defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    sqlite3_stmt* row = get_.get();
    const ResetOnExit reset(row);
    if (!LookUp(key)) return std::string(defaultValue);
    if (std::optional<std::string> value = StringAt(row, 0)) return std::move(*value);
    ReportUnreadable(key, "a text", "the text " + Quoted(defaultValue));
    return std::string(defaultValue);
}

void SqliteStore::ReportUnreadable(std::string_view key, const char* wanted,
                                   const std::string& used) const {
    if (damaged_.find(key) != damaged_.end()) return;
    const std::string what = DescribeValue(get_.get());
    damaged_.emplace(std::string(key), what);
    Log::Warning(Describe(path_) + ": key " + Quoted(key) + " holds " + what + ", not " + wanted +
                 "; " + used + " is used instead");
}

bool SqliteStore::Holds(std::string_view key, int type, int64_t value) const {
    sqlite3_stmt* row = get_.get();
    const ResetOnExit reset(row);
    return LookUp(key) && sqlite3_column_int(row, 0) == type &&
           sqlite3_column_type(row, 1) == SQLITE_INTEGER && sqlite3_column_int64(row, 1) == value;
}

bool SqliteStore::Holds(std::string_view key, std::string_view text) const {
    sqlite3_stmt* row = get_.get();
    const ResetOnExit reset(row);
    return LookUp(key) && sqlite3_column_int(row, 0) == kTypeString &&
           sqlite3_column_type(row, 1) == SQLITE_TEXT && ColumnText(row, 1) == text;
}

void SqliteStore::BeforeOverwriting(std::string_view key) {
    if (damaged_.empty()) return;
    const auto found = damaged_.find(key);
    if (found != damaged_.end()) KeepDamagedCopy(found->first, found->second);
}

void SqliteStore::KeepDamagedCopy(const std::string& key, const std::string& what) {
    if (!damagedCopy_.empty()) return;
    std::string copy;
    std::error_code ignored;
    for (int n = 1; copy.empty() || std::filesystem::exists(copy, ignored); ++n) {
        copy = path_ + ".damaged-" + std::to_string(n);
    }
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &raw, nullptr);
    const Statement vacuum(raw);
    if (rc == SQLITE_OK) rc = BindText(raw, 1, copy);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc != SQLITE_DONE) {
        Fail("keep a copy of the save as " + Quoted(copy) + " before overwriting key " +
             Quoted(key) + ", which holds " + what);
    }
    damagedCopy_ = copy;
    Log::Warning(Describe(path_) + ": key " + Quoted(key) + " held " + what +
                 "; the save as it was is kept as " + Quoted(copy) +
                 " (a damaged copy) before the key is overwritten");
}

void SqliteStore::Overwrote(std::string_view key) {
    if (damaged_.empty()) return;
    if (const auto found = damaged_.find(key); found != damaged_.end()) damaged_.erase(found);
}

void SqliteStore::Upsert(std::string_view key, int type) {
    BeforeOverwriting(key);
    sqlite3_stmt* statement = set_.get();
    Check(BindText(statement, 1, key), "set", key);
    Check(sqlite3_bind_int(statement, 2, type), "set", key);
    Check(sqlite3_step(statement), "set", key);
    Overwrote(key);
}

// A value equal to the stored one is not written: a commit costs a sync.
void SqliteStore::SetInt(std::string_view key, int32_t value) {
    if (Holds(key, kTypeInt, value)) return;
    const ResetOnExit reset(set_.get());
    Check(sqlite3_bind_int64(set_.get(), 3, value), "set", key);
    Upsert(key, kTypeInt);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    // The bit pattern, not a double, so that every float (NaN payloads, -0) reads back exactly.
    const sqlite3_int64 bits = std::bit_cast<uint32_t>(value);
    if (Holds(key, kTypeFloat, bits)) return;
    const ResetOnExit reset(set_.get());
    Check(sqlite3_bind_int64(set_.get(), 3, bits), "set", key);
    Upsert(key, kTypeFloat);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (Holds(key, value)) return;
    const ResetOnExit reset(set_.get());
    Check(BindText(set_.get(), 3, value), "set", key);
    Upsert(key, kTypeString);
}

void SqliteStore::DeleteKey(std::string_view key) {
    BeforeOverwriting(key);
    sqlite3_stmt* statement = delete_.get();
    const ResetOnExit reset(statement);
    Check(BindText(statement, 1, key), "delete", key);
    Check(sqlite3_step(statement), "delete", key);
    Overwrote(key);
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    std::vector<StoreEntry> out;
    sqlite3_stmt* row = entries_.get();
    const ResetOnExit reset(row);
    int rc = 0;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        StoreEntry e;
        e.key = ColumnText(row, 0);
        if (const std::optional<int32_t> i = IntAt(row, 1)) {
            e.type = StoreEntry::Type::Int;
            e.intValue = *i;
        } else if (const std::optional<float> f = FloatAt(row, 1)) {
            e.type = StoreEntry::Type::Float;
            e.floatValue = *f;
        } else if (std::optional<std::string> text = StringAt(row, 1)) {
            e.type = StoreEntry::Type::String;
            e.stringValue = std::move(*text);
        } else {
            continue;
        }
        out.push_back(std::move(e));
    }
    Check(rc, "list", "every");
    return out;
}

void SqliteStore::DeleteAll() {
    if (!damaged_.empty()) KeepDamagedCopy(damaged_.begin()->first, damaged_.begin()->second);
    sqlite3_stmt* statement = deleteAll_.get();
    const ResetOnExit reset(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("delete all entries");
    damaged_.clear();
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
