// The SQLite save store against a hostile or unlucky player: entries edited into values the game
// cannot read, save files and folders it may not write, a second pupline on the same save, and
// writes that must reach the disk (and only when they change something).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreTestFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// These tests drive the SQLite-backed key-value store through its public interface, then judge it
// from outside: with raw SQL on the closed save, a second read-only connection, a counting layer
// under SQLite, file listings and captured log text. Each test builds its save in a scratch folder
// and closes the store before editing or copying behaviour is examined through the file. The
// parameterized tests take an SQL edit or a way of protecting a path from a case table, together
// with the text the store must report. The sync counter works through SQLite's process-wide
// default VFS, so it has to exist before the store is opened and outlive it.
constexpr const char* kLevelKey = "CurrentLevelID";

// Each match adds a bool, so an entry counts once however many times it contains the text. Entries
// below or above Warning are left out even when their text matches.
int Warnings(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const LogEntry& entry : log.entries())
        n += entry.level == LogLevel::Warning && entry.message.find(text) != std::string::npos;
    return n;
}

// Joins messages of all levels, one per line. It is streamed into expectations, and GoogleTest
// evaluates streamed text only when the expectation fails, so passing checks do not pay for it.
std::string AllLogged(const LogCapture& log) {
    std::string all;
    for (const LogEntry& entry : log.entries()) all += entry.message + "\n";
    return all;
}

// ---- Entries the game cannot read ----

enum class Read { Int, Float, String };

struct UnreadableCase {
    const char* name;
    // Runs while no store is open on the save. An edit that changes nothing, such as "SELECT 1",
    // suits a case where reading the entry as another type is already the problem.
    const char* edit;  // SQL run on the save, on the entry of kLevelKey
    Read read;
    // Matched as a substring directly after "key 'CurrentLevelID' holds ", so it must start where
    // the description starts but may stop before its end.
    const char* holds;  // how the warning describes the entry
    const char* used;   // and the value read instead
};

// The entry of kLevelKey read as the case's type, "0" being the default of each.
std::string ReadAs(const KeyValueStore& store, Read read) {
    switch (read) {
        case Read::Int:
            return std::to_string(store.GetInt(kLevelKey, 0));
        case Read::Float:
            // The cast to int gives all three types the same spelling: 7.0f becomes "7", where
            // std::to_string on the float itself would give "7.000000".
            return std::to_string(static_cast<int>(store.GetFloat(kLevelKey, 0.0f)));
        case Read::String:
            return store.GetString(kLevelKey, "0");
    }
    // Each enumerator returns above; this gives the function a value on the remaining path.
    return {};
}

// Seven differs from both the 4 first stored and the default 0, so reading "7" afterwards can come
// neither from the old entry nor from a fallback.
void WriteSeven(KeyValueStore& store, Read read) {
    switch (read) {
        case Read::Int:
            return store.SetInt(kLevelKey, 7);
        case Read::Float:
            return store.SetFloat(kLevelKey, 7.0f);
        case Read::String:
            return store.SetString(kLevelKey, "7");
    }
}

class SqliteStoreUnreadableEntry : public ::testing::TestWithParam<UnreadableCase> {};

// Follows one entry through damage, two reads, an overwrite and a reopening. The order matters:
// reading must warn without touching the disk, and the first overwrite must save a copy while the
// unreadable value still exists.
TEST_P(SqliteStoreUnreadableEntry, WarnsAndKeepsADamagedCopyBeforeOverwritingIt) {
    const UnreadableCase& c = GetParam();
    const ScratchDir dir("pupline_store_unreadable");
    const std::string path = dir.File("save.db");
    {
        auto store = OpenSqliteStore(path);
        store->SetInt(kLevelKey, 4);
        // A healthy second entry, looked up later in the copy to show that the whole save was
        // copied and not just the damaged entry.
        store->SetInt("MoneyData_Value", 10);
    }
    RunSql(path, c.edit);
    // SQL's quote() renders the value as a literal, which keeps types apart: text comes back as
    // 'seven' with its quotes, the blob as X'00FF07' and an integer as bare digits. Comparing
    // these strings therefore compares type and content.
    const std::string heldBefore =
        QueryText(path, "SELECT quote(value) FROM entries WHERE key = 'CurrentLevelID'");
    const std::string copy = path + ".damaged-1";

    {
        LogCapture log;
        auto store = OpenSqliteStore(path);
        EXPECT_EQ(ReadAs(*store, c.read), "0");
        EXPECT_EQ(ReadAs(*store, c.read), "0");  // warned once
        // With exactly one warning in total, the three checks that follow must all match that same
        // message: it names the file, describes the entry and states the replacement.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << AllLogged(log);
        EXPECT_EQ(Warnings(log, path), 1) << AllLogged(log);
        EXPECT_EQ(Warnings(log, std::string("key 'CurrentLevelID' holds ") + c.holds), 1)
            << AllLogged(log);
        EXPECT_EQ(Warnings(log, c.used), 1) << AllLogged(log);
        EXPECT_FALSE(fs::exists(copy)) << "a copy before anything was overwritten";

        // Drops the read warning, so the next count covers what the overwrite logs.
        log.Clear();
        WriteSeven(*store, c.read);
        EXPECT_EQ(Warnings(log, "'" + copy + "'"), 1) << AllLogged(log);
    }
    // The copy is an intact save holding the entry as it was, beside everything else.
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(QueryText(copy, "SELECT quote(value) FROM entries WHERE key = 'CurrentLevelID'"),
              heldBefore);
    // Opening the copy through the store, rather than by raw SQL, shows that it is usable as a
    // save in its own right.
    EXPECT_EQ(OpenSqliteStore(copy)->GetInt("MoneyData_Value"), 10);

    // The save itself now reads the new value, without a warning.
    LogCapture log;
    auto store = OpenSqliteStore(path);
    EXPECT_EQ(ReadAs(*store, c.read), "7");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << AllLogged(log);
}

// The integer cases sit just outside the int32 range: 2147483648 is 2^31, one above the maximum,
// and -2147483649 is one below the minimum. In the float cases the value column holds the bits of
// a float: 1069547520 is 0x3FC00000, which is 1.5f, while 4294967296 is 2^32, one more than 32
// bits can hold. The last case leaves the integer 4 intact and asks for a text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteStoreUnreadableEntry,
    ::testing::Values(
        UnreadableCase{"TextInAnIntegerEntry",
                       "UPDATE entries SET value = 'seven' WHERE key = 'CurrentLevelID'", Read::Int,
                       "the text 'seven'", "; 0 is used instead"},
        UnreadableCase{"RealInAnIntegerEntry",
                       "UPDATE entries SET value = 3.7 WHERE key = 'CurrentLevelID'", Read::Int,
                       "the real number 3.7", "; 0 is used instead"},
        UnreadableCase{"BlobInAnIntegerEntry",
                       "UPDATE entries SET value = x'00ff07' WHERE key = 'CurrentLevelID'",
                       Read::Int, "a blob of 3 bytes", "; 0 is used instead"},
        UnreadableCase{"IntegerAbove32Bits",
                       "UPDATE entries SET value = 2147483648 WHERE key = 'CurrentLevelID'",
                       Read::Int, "the integer 2147483648 (beyond 32 bits)", "; 0 is used instead"},
        UnreadableCase{"IntegerBelow32Bits",
                       "UPDATE entries SET value = -2147483649 WHERE key = 'CurrentLevelID'",
                       Read::Int, "the integer -2147483649 (beyond 32 bits)",
                       "; 0 is used instead"},
        UnreadableCase{"FloatEntryReadAsAnInteger",
                       "UPDATE entries SET type = 2, value = 1069547520 "
                       "WHERE key = 'CurrentLevelID'",
                       Read::Int, "the float 1.5, not a 32-bit integer", "; 0 is used instead"},
        UnreadableCase{"IntegerInATextEntry",
                       "UPDATE entries SET type = 3 WHERE key = 'CurrentLevelID'", Read::Int,
                       "the integer 4 in a text entry, not a 32-bit integer",
                       "; 0 is used instead"},
        UnreadableCase{"UnknownEntryType",
                       "UPDATE entries SET type = 9 WHERE key = 'CurrentLevelID'", Read::Int,
                       "the integer 4 under the unknown entry type 9", "; 0 is used instead"},
        UnreadableCase{"FloatEntryBeyondThirtyTwoBits",
                       "UPDATE entries SET type = 2, value = 4294967296 "
                       "WHERE key = 'CurrentLevelID'",
                       Read::Float, "the integer 4294967296", "; 0 is used instead"},
        UnreadableCase{"IntegerReadAsAText", "SELECT 1", Read::String, "the integer 4, not a text",
                       "; the text '0' is used instead"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) {
        // GoogleTest appends this to the test's name, so case names must be unique and made of
        // letters and digits.
        return std::string(info.param.name);
    });

// Three entries are damaged and then lost in three ways: one deleted, one overwritten, and the
// rest by DeleteAll. The copy has to be taken before the first loss and serve for all of them.
TEST(SqliteStoreUnreadableEntries, OneCopyPerStoreThatNeverReplacesAnOlderOne) {
    const ScratchDir dir("pupline_store_unreadable");
    const std::string path = dir.File("save.db");
    {
        auto store = OpenSqliteStore(path);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
    }
    RunSql(path, "UPDATE entries SET value = 'x' WHERE key IN ('a', 'b', 'c')");
    // Occupies the first copy name with something that is not a database, so the store must move
    // on to number 2 and leave these bytes alone.
    WriteBytes(path + ".damaged-1", "an older copy");

    LogCapture log;
    {
        auto opened = OpenSqliteStore(path);
        // damagedCopy() is reached through the concrete type. The static_cast is unchecked and
        // relies on OpenSqliteStore returning a SqliteStore.
        auto& store = static_cast<SqliteStore&>(*opened);
        // The default -1 matches none of the stored numbers 1, 2 and 3, so getting it back shows
        // that the entry was not read.
        EXPECT_EQ(store.GetInt("a", -1), -1);
        EXPECT_EQ(store.GetInt("b", -1), -1);
        EXPECT_EQ(store.GetInt("c", -1), -1);
        store.DeleteKey("a");  // a deletion loses the entry too
        EXPECT_EQ(store.damagedCopy(), path + ".damaged-2");
        store.SetInt("b", 5);
        store.DeleteAll();
        // Still number 2 after the overwrite and the full deletion: later losses reuse the first
        // copy instead of making another.
        EXPECT_EQ(store.damagedCopy(), path + ".damaged-2");
    }
    EXPECT_EQ(ReadBytes(path + ".damaged-1"), "an older copy");
    EXPECT_FALSE(fs::exists(path + ".damaged-3"));
    EXPECT_EQ(Warnings(log, "damaged-2"), 1) << AllLogged(log);
    // A count of 3 dates the copy: had it been made after DeleteKey("a"), one 'x' entry would be
    // absent.
    EXPECT_EQ(QueryText(path + ".damaged-2", "SELECT count(*) FROM entries WHERE value = 'x'"),
              "3");
}

// ---- Writes: durable when they change something, nothing when they don't ----

// The number of commits another connection has made to the file since `reader` last looked.
class CommitCounter {
public:
    // Opens a separate connection without the create flag, so the save must already exist. The
    // version taken here is the baseline for the first Changed() call.
    explicit CommitCounter(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        last_ = Version();
    }
    ~CommitCounter() { sqlite3_close(db_); }
    // A copied counter would close the same connection twice.
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;

    // True when the file changed since the last call.
    bool Changed() {
        // The number means nothing by itself; only a comparison with an earlier one from the same
        // connection does. Several commits between two calls show up as a single change.
        const int64_t now = Version();
        const bool changed = now != last_;
        last_ = now;
        return changed;
    }

private:
    // SQLite's data_version differs between two reads on one connection when another connection
    // has committed in between; the connection's own commits do not move it. Finalizing the
    // statement each time leaves no read open while the store writes. The result is -1 when no row
    // comes back.
    int64_t Version() {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr);
        int64_t version = -1;
        if (sqlite3_step(statement) == SQLITE_ROW) version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }
    sqlite3* db_ = nullptr;
    int64_t last_ = 0;
};

// Checks the skipping of unchanged writes by watching for commits, since the value read back would
// be the same either way.
TEST(SqliteStoreWrites, AValueEqualToTheStoredOneIsNotWrittenAgain) {
    struct Write {
        const char* name;
        // Run in this order on one key: first creates the entry, same repeats it exactly, and
        // other makes the smallest change that must still be written.
        std::function<void(KeyValueStore&)> first, same, other;
    };
    // The other writes are near misses. 0.0f == -0.0f is true although their sign bits differ,
    // "pup " adds just a trailing space, and 1065353216 is 0x3F800000, the bits of 1.0f, so there
    // the entry's type alone changes.
    const std::vector<Write> writes = {
        {"int", [](KeyValueStore& s) { s.SetInt("k", 5); },
         [](KeyValueStore& s) { s.SetInt("k", 5); }, [](KeyValueStore& s) { s.SetInt("k", 6); }},
        {"float", [](KeyValueStore& s) { s.SetFloat("k", 0.0f); },
         [](KeyValueStore& s) { s.SetFloat("k", 0.0f); },
         [](KeyValueStore& s) { s.SetFloat("k", -0.0f); }},  // equal as floats, not as bits
        {"string", [](KeyValueStore& s) { s.SetString("k", "pup"); },
         [](KeyValueStore& s) { s.SetString("k", "pup"); },
         [](KeyValueStore& s) { s.SetString("k", "pup "); }},
        {"another type", [](KeyValueStore& s) { s.SetInt("k", 1065353216); },
         [](KeyValueStore& s) { s.SetInt("k", 1065353216); },
         [](KeyValueStore& s) { s.SetFloat("k", 1.0f); }},  // the same stored bits as the int
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        // A new folder per case, so the key does not exist yet and the first write is a real
        // change.
        const ScratchDir dir("pupline_store_writes");
        const std::string path = dir.File("save.db");
        auto store = OpenSqliteStore(path);
        // Created after the store, so that the file exists and any commits made while opening it
        // fall before the baseline.
        CommitCounter commits(path);
        write.first(*store);
        EXPECT_TRUE(commits.Changed());
        write.same(*store);
        EXPECT_FALSE(commits.Changed());
        write.other(*store);
        EXPECT_TRUE(commits.Changed());
    }
}

// Counts the syncs of every file opened through SQLite's default VFS while alive.
class SyncCountingVfs {
public:
    // Starts from a copy of the default VFS, so everything except the name, file size and open
    // function stays as the platform has it. Files opened through it get a method table that
    // forwards each call to the real file, and xSync counts on the way.
    SyncCountingVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "pupline-sync-counting";
        // SQLite allocates this many bytes for each open file. The sum leaves room for the
        // counting header and the real VFS's own file object behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        methods_ = {};
        // Version 3 tells SQLite that the table includes the shared-memory methods and
        // xFetch/xUnfetch. They are forwarded too, which relies on the real file's table having
        // them.
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xClose(r);
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        // Counted before forwarding, so an attempted sync counts whatever its result. The counter
        // is shared by all files, so a database and its journal add to the same total.
        methods_.xSync = [](sqlite3_file* f, int flags) {
            ++syncs_;
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int l) {
            return Real(f)->pMethods->xLock(Real(f), l);
        };
        methods_.xUnlock = [](sqlite3_file* f, int l) {
            return Real(f)->pMethods->xUnlock(Real(f), l);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return Real(f)->pMethods->xSectorSize(Real(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
        // The counter is static and would otherwise carry over from an earlier instance. Since the
        // real VFS pointer and the method table are static as well, two instances must not be
        // alive together.
        syncs_ = 0;
        // The 1 makes this the default VFS, so connections opened without naming a VFS go through
        // it.
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    // The real VFS becomes the default again before this one is removed. Files opened here must be
    // closed by then, because their calls still go through this class.
    ~SyncCountingVfs() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    // SQLite keeps the address of vfs_ while it is registered, so the object must stay where it
    // is.
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    static int syncs() { return syncs_; }

private:
    // The counting file, followed in memory by the real VFS's file.
    struct File {
        // Must be the first member: SQLite passes a sqlite3_file pointer that is reinterpreted as
        // a File.
        sqlite3_file base;
    };
    // Adding 1 to a File pointer steps over exactly one header, landing on the real file's part of
    // the allocation.
    static sqlite3_file* Real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
    }
    // SQLite calls xClose on a file whose pMethods is set, even if opening it failed. The table is
    // therefore installed according to what the real VFS did and not according to rc, so the real
    // file is closed exactly when it asks to be. The real VFS is passed its own pointer, not that
    // of the copy.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        f->pMethods = nullptr;
        const int rc = real_->xOpen(real_, name, Real(f), flags, out);
        if (Real(f)->pMethods) f->pMethods = &methods_;
        return rc;
    }

    // Static because SQLite calls these functions through plain pointers, with no object to find
    // the state in.
    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_io_methods methods_{};
    static inline int syncs_ = 0;
    sqlite3_vfs vfs_{};
};

TEST(SqliteStoreWrites, EveryCommittedChangeIsSyncedToTheDisk) {
    const ScratchDir dir("pupline_store_writes");
    // Declared before the store, so it is the default when the save is opened and is destroyed
    // after the store has closed its files.
    const SyncCountingVfs vfs;
    auto store = OpenSqliteStore(dir.File("save.db"));
    for (int i = 0; i < 10; ++i) {
        const int before = SyncCountingVfs::syncs();
        store->SetInt("level", i);
        // At least one, not exactly one: a single commit may sync several files, or one file more
        // than once.
        EXPECT_GE(SyncCountingVfs::syncs(), before + 1) << "the write of " << i;
    }
    const int before = SyncCountingVfs::syncs();
    // The loop above ended by storing 9, so these ten writes repeat the stored value and must
    // cause no sync.
    for (int i = 0; i < 10; ++i) store->SetInt("level", 9);
    EXPECT_EQ(SyncCountingVfs::syncs(), before) << "unchanged writes synced";
}

// ---- Saves this process may not write ----

struct ReadOnlyCase {
    const char* name;
    // When true, a save holding one entry is made before the protection is applied; when false,
    // the folder starts out empty.
    bool saveExists;
    // Makes the save or its folder unwritable; false when this machine cannot.
    std::function<bool(const std::string& save, const std::string& folder)> protect;
    // Also runs after a failed protect, so it has to cope with a protection that was not applied.
    std::function<void(const std::string& save, const std::string& folder)> unprotect;
    bool stopsRoot;       // file modes do not stop root, inode flags do
    const char* problem;  // in the refusal
};

class SqliteStoreReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

// Covers two outcomes with one body. A refusal must name the save and the problem and leave the
// folder as it was; an accepted open must prove that it can write.
TEST_P(SqliteStoreReadOnly, IsRefusedAtOpenLeavingNothingBehind) {
    const ReadOnlyCase& c = GetParam();
    const ScratchDir dir("pupline_store_readonly");
    const std::string folder = dir.File("saves");
    fs::create_directories(folder);
    const std::string save = folder + "/save.db";
    // The temporary store closes at the end of this statement, so the bytes read next are those of
    // a finished save.
    if (c.saveExists) OpenSqliteStore(save)->SetInt(kLevelKey, 3);
    const std::string before = ReadBytes(save);
    if (!c.protect(save, folder)) {
        // Undoes whatever was applied before skipping, because GTEST_SKIP returns from the test
        // and the scratch folder still has to be removable.
        c.unprotect(save, folder);
        GTEST_SKIP() << "this machine cannot set up '" << c.name
                     << "' (the file system or the capabilities refuse the inode flag)";
    }
    const bool root = ::geteuid() == 0;
    std::string refusal;
    try {
        auto store = OpenSqliteStore(save);
        // Only root with nothing but file modes in its way may open it, and it can then write.
        EXPECT_TRUE(root && !c.stopsRoot) << "opened a save it cannot write";
        store->SetInt(kLevelKey, 4);
        EXPECT_EQ(store->GetInt(kLevelKey), 4);
    } catch (const StoreError& error) {
        refusal = error.what();
    }
    const bool refused = !refusal.empty();
    std::vector<std::string> left;
    // The listing is taken while the protection still holds. Lifting it comes before the checks
    // and the early return, so the folder can be removed whatever the outcome.
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().string());
    c.unprotect(save, folder);

    // An ordinary user must be refused in every case. Root must be refused where stopsRoot is set:
    // the immutable cases, but not those with file modes.
    EXPECT_EQ(refused, !root || c.stopsRoot) << refusal;
    if (!refused) return;
    EXPECT_NE(refusal.find(save), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(c.problem), std::string::npos) << refusal;
    // Only the save may remain, or nothing if there was none, so a leftover journal, lock or trial
    // file fails here.
    EXPECT_EQ(left, c.saveExists ? std::vector<std::string>{save} : std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(save), before);
}

// These four factories fix a mode or a switch and return a function with the signature of protect
// and unprotect, which uses just one of the two paths. The result says whether the system call or
// helper succeeded, which is what decides on skipping.
const auto kFileMode = [](mode_t mode) {
    return [mode](const std::string& save, const std::string&) {
        return ::chmod(save.c_str(), mode) == 0;
    };
};
const auto kFolderMode = [](mode_t mode) {
    return [mode](const std::string&, const std::string& folder) {
        return ::chmod(folder.c_str(), mode) == 0;
    };
};
const auto kFileFlag = [](bool on) {
    return [on](const std::string& save, const std::string&) { return SetImmutable(save, on); };
};
const auto kFolderFlag = [](bool on) {
    return [on](const std::string&, const std::string& folder) { return SetImmutable(folder, on); };
};

// Mode 0555 lets a folder be listed and entered but not gain or lose files. Those cases also apply
// to an existing writable save, since SQLite by default creates its journal beside the database.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteStoreReadOnly,
    ::testing::Values(ReadOnlyCase{"FileMode", true, kFileMode(0444), kFileMode(0644), false,
                                   "is read-only"},
                      ReadOnlyCase{"ImmutableFile", true, kFileFlag(true), kFileFlag(false), true,
                                   "is read-only"},
                      ReadOnlyCase{"FolderModeWithTheSave", true, kFolderMode(0555),
                                   kFolderMode(0755), false, "cannot write in folder"},
                      ReadOnlyCase{"ImmutableFolderWithTheSave", true, kFolderFlag(true),
                                   kFolderFlag(false), true, "cannot write in folder"},
                      ReadOnlyCase{"FolderModeForANewSave", false, kFolderMode(0555),
                                   kFolderMode(0755), false, "cannot write in folder"},
                      ReadOnlyCase{"ImmutableFolderForANewSave", false, kFolderFlag(true),
                                   kFolderFlag(false), true, "cannot write in folder"}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
        return std::string(info.param.name);
    });

// ---- One pupline per save ----

TEST(SqliteStoreLock, ASecondStoreOnTheSameSaveIsRefusedAndTheFirstPlaysOn) {
    const ScratchDir dir("pupline_store_lock");
    const std::string path = dir.File("save.db");
    // The order matters: the first round creates the save that the second round then finds as an
    // existing one.
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "a new save" : "an existing save");
        if (fresh) fs::remove(path);
        auto first = OpenSqliteStore(path);
        first->SetInt(kLevelKey, 1);
        try {
            OpenSqliteStore(path);
            // Records the failure without throwing, so the checks on the first store still run.
            ADD_FAILURE() << "a second store opened the save";
        } catch (const StoreError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find("is in use by another pupline"), std::string::npos) << message;
        }
        // Writing and reading again shows that the refused attempt left the first store working.
        first->SetInt(kLevelKey, 2);
        EXPECT_EQ(first->GetInt(kLevelKey), 2);
        // Releases the save before it is opened again. Reading 2 then proves both that the lock is
        // gone and that the write made after the refusal was kept.
        first.reset();
        EXPECT_EQ(OpenSqliteStore(path)->GetInt(kLevelKey), 2) << "the lock outlived its store";
    }
}

}  // namespace
}  // namespace engine
