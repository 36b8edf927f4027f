// Tests of the key-value store: typed entries on every backend, plus the SQLite file's
// persistence, its refusal of damaged or foreign files and its failing writes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "engine/store/BrowserStore.h"
#include "engine/store/FakeWebStorage.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreSamples.h"
#include "engine/store/StoreTestFiles.h"

namespace engine {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Checks typed entries through the common store interface, running the same tests on the memory,
// SQLite and browser backends, and then covers what belongs to the SQLite file alone. The shared
// tests get a newly opened store from their fixture and reach it through KeyValueStore. The SQLite
// tests work on a file in a scratch directory, closing and reopening the store or going in through
// a raw connection to see or alter what is stored. Refused files go through one helper, which
// makes the file, expects the error and compares the bytes before and after.
class ScratchDir : public testing_support::ScratchDir {
public:
    // Fixes the base's argument, so that tests and the fixture can declare a directory without
    // naming one.
    ScratchDir() : testing_support::ScratchDir("pupline_store") {}
};

// Patches a file in place, to damage a chosen spot. The length stays the same, so everything after
// the spot keeps its offset.
void OverwriteBytes(const std::string& path, size_t offset, const std::string& bytes) {
    std::string contents = ReadBytes(path);
    // Without this bound the replacement could lengthen the file. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    ASSERT_LE(offset + bytes.size(), contents.size());
    contents.replace(offset, bytes.size(), bytes);
    WriteBytes(path, contents);
}

using namespace store_samples;

// A file the store must refuse: how to make it, and what the refusal names as the problem.
struct RefusalCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* problem;  // expected in the message
};

// Makes each case's file in a fresh directory and expects opening it to fail with a StoreError
// naming the file and the problem, leaving the file byte-for-byte what it was.
void ExpectRefusedUntouched(const std::vector<RefusalCase>& cases) {
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that no file of an earlier case lies beside the next
        // one.
        const ScratchDir dir;
        const std::string path = dir.File("save.db");
        c.make(path);
        // Read once the case's maker has returned, so its own writes are not taken for changes
        // made by the refused opening.
        const std::string before = ReadBytes(path);
        // An empty file would not be refused: the store initialises it, as a later test shows.
        ASSERT_FALSE(before.empty());
        try {
            OpenSqliteStore(path);
            ADD_FAILURE() << "opened without error";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
        // The comparison is made inside EXPECT_TRUE so that a failure prints one line instead of
        // two whole binary files.
        EXPECT_TRUE(ReadBytes(path) == before) << "the file was modified";
    }
}

// ---- Behaviour shared by every backend ----

struct Backend {
    // Also becomes the suffix of the test names, so it must keep to letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    // Takes the scratch directory for the backend that needs a file; the other two ignore it.
    std::function<std::unique_ptr<KeyValueStore>(const ScratchDir&)> open;
};

// GoogleTest finds this by its name and argument type; without it, a parameter would be printed as
// raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // Must stay declared before the store: members are initialised in this order, and the store's
    // initialiser uses the directory. They are destroyed in reverse, so the store closes before
    // its directory goes.
    ScratchDir dir_;
    // GoogleTest builds a new fixture for each test, so every test starts with its own store.
    std::unique_ptr<KeyValueStore> store_ = GetParam().open(dir_);
};

TEST_P(KeyValueStoreTest, EntriesReadBackAsTheirOwnTypeOnly) {
    // All entries are put before the first is checked, so a put that spoils an earlier entry is
    // noticed.
    for (const Entry& entry : SampleEntries()) Put(*store_, entry.key, entry.value);
    for (const Entry& entry : SampleEntries()) ExpectHolds(*store_, entry.key, entry.value);
    ExpectMissing(*store_, "never.set");
    // The built-in defaults apply when none is given.
    EXPECT_EQ(store_->GetInt("never.set"), 0);
    EXPECT_EQ(store_->GetFloat("never.set"), 0.0f);
    EXPECT_EQ(store_->GetString("never.set"), "");
}

TEST_P(KeyValueStoreTest, SettingReplacesAnEntryOfAnyType) {
    // Indices 0, 1 and 2 stand for int, float and string. The loops try all nine pairs, the same
    // type onto itself included; "key.0.2", for example, is an int replaced by a string.
    const std::vector<Value> values = {int32_t{7}, 2.5f, std::string("seven")};
    for (size_t from = 0; from < values.size(); ++from) {
        for (size_t to = 0; to < values.size(); ++to) {
            const std::string key = "key." + std::to_string(from) + "." + std::to_string(to);
            Put(*store_, key, values[from]);
            Put(*store_, key, values[to]);
            ExpectHolds(*store_, key, values[to]);
        }
    }
    store_->SetInt("counter", 1);
    store_->SetInt("counter", 2);
    // The pairs above put the same value back when the type stays the same; this shows that a new
    // value of the same type replaces the old one.
    EXPECT_EQ(store_->GetInt("counter"), 2);
}

TEST_P(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    for (const Entry& entry : SampleEntries()) Put(*store_, entry.key, entry.value);

    store_->DeleteKey("int.max");
    store_->DeleteKey("never.set");  // deleting a missing key is harmless
    ExpectMissing(*store_, "int.max");
    for (const Entry& entry : SampleEntries()) {
        if (entry.key != "int.max") ExpectHolds(*store_, entry.key, entry.value);
    }

    store_->DeleteAll();
    for (const Entry& entry : SampleEntries()) ExpectMissing(*store_, entry.key);

    // DeleteAll must leave a working store behind, not just an empty one.
    store_->SetString("after", "still usable");
    ExpectHolds(*store_, "after", std::string("still usable"));
    // Save has nothing left to check here but that it returns without throwing.
    store_->Save();
}

TEST_P(KeyValueStoreTest, AwkwardKeysAreKeptApart) {
    // Keys that would break or rewrite SQL built from text; each must stay its own entry.
    const std::vector<std::string> keys = {
        "",
        "a",
        std::string("a\0b", 3),
        "it's",
        "\"double\"",
        "'; DELETE FROM entries; --",
        "x' OR '1'='1",
        "?1",
        ":name",
        "%_",
        "key with spaces",
        "ключ",
    };
    // Each key's value is its own index, so two keys taken for one would show as a wrong number. A
    // key cut at its NUL, for example, would let "a\0b" write 2 over the 1 of "a".
    for (size_t i = 0; i < keys.size(); ++i) store_->SetInt(keys[i], static_cast<int32_t>(i));
    for (size_t i = 0; i < keys.size(); ++i) ExpectHolds(*store_, keys[i], int32_t(i));

    // Deletes index 5. The keys at 6, 1 and 2 must remain, which they would not if the key's text
    // ran as SQL.
    store_->DeleteKey("'; DELETE FROM entries; --");
    ExpectMissing(*store_, "'; DELETE FROM entries; --");
    EXPECT_EQ(store_->GetInt("x' OR '1'='1", -1), 6);
    EXPECT_EQ(store_->GetInt("a", -1), 1);
    // The length is given because a plain literal would end at the NUL and ask for "a" instead.
    EXPECT_EQ(store_->GetInt(std::string("a\0b", 3), -1), 2);
}

// What a replay keeps of a save: every entry, bytewise by key, as its own type with the exact
// value (floats by their bits).
TEST_P(KeyValueStoreTest, EntriesListsEveryEntryByKeyWithItsTypeAndValue) {
    EXPECT_TRUE(store_->Entries().empty());
    for (const Entry& entry : SampleEntries()) Put(*store_, entry.key, entry.value);
    store_->SetInt(std::string("a\0b", 3), 3);
    store_->SetInt("\xc3\xbc.high.byte", 4);  // after every ASCII key, as memcmp orders it
    store_->DeleteKey("int.zero");
    // Skips the first sample, which must therefore be "int.zero", the one just deleted. Reordering
    // the samples would break this line.
    std::vector<Entry> expected(SampleEntries().begin() + 1, SampleEntries().end());
    expected.push_back({std::string("a\0b", 3), int32_t{3}});
    expected.push_back({"\xc3\xbc.high.byte", int32_t{4}});
    // std::string compares its characters as unsigned bytes, so 0xc3 sorts after ASCII even where
    // char is signed, in line with the order the store must give.
    std::sort(expected.begin(), expected.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });

    const std::vector<engine::StoreEntry> entries = store_->Entries();
    // Stops the test on a length mismatch, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + " '" + expected[i].key + "'");
        const engine::StoreEntry& e = entries[i];
        EXPECT_EQ(e.key, expected[i].key);
        // The expected value's type chooses the branch, so an entry listed with the right value
        // under the wrong type still fails.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    EXPECT_EQ(e.type, engine::StoreEntry::Type::Int);
                    EXPECT_EQ(e.intValue, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    EXPECT_EQ(e.type, engine::StoreEntry::Type::Float);
                    // Comparing bits lets a NaN match itself and tells -0.0 from 0.0; == would do
                    // neither.
                    EXPECT_EQ(std::bit_cast<uint32_t>(e.floatValue), std::bit_cast<uint32_t>(v));
                } else {
                    EXPECT_EQ(e.type, engine::StoreEntry::Type::String);
                    EXPECT_EQ(e.stringValue, v);
                }
            },
            expected[i].value);
    }
    store_->DeleteAll();
    EXPECT_TRUE(store_->Entries().empty());
}

// The last argument turns each backend's name into the test's suffix, so a failure shows at once
// which backend it came from.
INSTANTIATE_TEST_SUITE_P(
    Backends, KeyValueStoreTest,
    ::testing::Values(Backend{"Memory", [](const ScratchDir&) { return MakeMemoryStore(); }},
                      Backend{"Sqlite",
                              [](const ScratchDir& dir) {
                                  return OpenSqliteStore(dir.File("save.db"));
                              }},
                      Backend{"Browser",
                              [](const ScratchDir&) {
                                  // A new item map for each store, so nothing carries over from
                                  // one test to the next.
                                  return OpenBrowserStore(
                                      MakeFakeWebStorage(std::make_shared<FakeWebStorageItems>()));
                              }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// ---- The SQLite save file ----

TEST(SqliteStore, EntriesSurviveClosingAndReopening) {
    const ScratchDir dir;
    const std::string path = dir.File("save.db");
    {
        // The block closes the store before the file is opened again; the store keeps other stores
        // off a file it has open.
        auto store = OpenSqliteStore(path);
        for (const Entry& entry : SampleEntries()) Put(*store, entry.key, entry.value);
        // Replaces an int with a string, so the changed type has to survive the reopening along
        // with the value.
        store->SetString("int.zero", "now a string");
        store->DeleteKey("string.plain");
    }
    {
        auto store = OpenSqliteStore(path);
        for (const Entry& entry : SampleEntries()) {
            if (entry.key == "int.zero") {
                ExpectHolds(*store, entry.key, std::string("now a string"));
            } else if (entry.key == "string.plain") {
                ExpectMissing(*store, entry.key);
            } else {
                ExpectHolds(*store, entry.key, entry.value);
            }
        }
        store->SetFloat("after.save", 1.5f);
        store->Save();
    }
    // A third opening, to check that a store which was itself reopened still writes to the file.
    EXPECT_EQ(OpenSqliteStore(path)->GetFloat("after.save"), 1.5f);

    // The file records WAL mode and the save-store marker in its header.
    sqlite3* db = nullptr;
    // Opened through SQLite itself and read-only, so what it reports comes from the file and not
    // from the store's own settings.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto pragma = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
        // The text belongs to the statement and dies with it, so it is copied before
        // sqlite3_finalize.
        std::string text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return text;
    };
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    // SQLite reports 0 for a database whose application id was never set.
    EXPECT_NE(pragma("PRAGMA application_id"), "0");
    sqlite3_close(db);
}

TEST(SqliteStore, EverySetIsCommittedBeforeItReturns) {
    const ScratchDir dir;
    const std::string path = dir.File("save.db");
    auto writer = OpenSqliteStore(path);
    // A second connection (the store keeps other stores off the file) sees only committed
    // changes.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Prepares and finalises a statement on every call. One left open would hold its read
    // snapshot, and later reads would miss newer commits.
    const auto read = [reader](const char* key) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM entries WHERE key = ?1", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        // SQLITE_STATIC makes SQLite use the caller's text without copying it; the key outlives
        // the statement, which ends in this call.
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        // Stays when no row is found, so a deleted entry cannot be confused with one holding an
        // empty text.
        std::string value = "(missing)";
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    };
    writer->SetInt("coins", 12);
    // The int is stored as a number; sqlite3_column_text converts it, hence the comparison with
    // text.
    EXPECT_EQ(read("coins"), "12");
    writer->SetString("coins", "many");
    EXPECT_EQ(read("coins"), "many");
    writer->DeleteKey("coins");
    EXPECT_EQ(read("coins"), "(missing)");
    writer->SetInt("lives", 3);
    // DeleteAll is checked on an entry of its own, because "coins" is already gone.
    writer->DeleteAll();
    EXPECT_EQ(read("lives"), "(missing)");
    sqlite3_close(reader);
}

TEST(SqliteStore, CreatesAMissingFileAndInitialisesAnEmptyOne) {
    for (const bool startEmpty : {false, true}) {
        SCOPED_TRACE(startEmpty ? "empty file" : "missing file");
        const ScratchDir dir;
        const std::string path = dir.File("save.db");
        // A file of zero bytes exists but has no SQLite header; the store must fill it in as if it
        // were missing.
        if (startEmpty) WriteBytes(path, "");
        // The temporary store is closed at the end of the statement, before the file's bytes are
        // read.
        OpenSqliteStore(path)->SetString("name", "Pup");
        // The header text is 15 characters and a NUL, which counts; the explicit 16 keeps it in
        // the expected string.
        EXPECT_EQ(ReadBytes(path).substr(0, 16), std::string("SQLite format 3\0", 16));
        EXPECT_EQ(OpenSqliteStore(path)->GetString("name"), "Pup");
    }
}

TEST(SqliteStore, RefusesDamagedOrForeignFilesAndLeavesThemUntouched) {
    // The store closes when this helper returns, so a case can then patch the file or run SQL on
    // it.
    const auto makeStore = [](const std::string& path, int entries) {
        auto store = OpenSqliteStore(path);
        for (int i = 0; i < entries; ++i) {
            store->SetString("entry." + std::to_string(i), std::string(200, char('a' + i % 26)));
        }
    };
    ExpectRefusedUntouched({
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(1234);
             std::string bytes(8192, '\0');
             for (char& byte : bytes) byte = static_cast<char>(random());
             WriteBytes(path, bytes);
         },
         "not a SQLite database"},
        {"text file", [](const std::string& path) { WriteBytes(path, "{\"coins\": 3}\n"); },
         "not a SQLite database"},
        {"store with a damaged header",
         [&](const std::string& path) {
             makeStore(path, 3);
             // These 17 bytes cover the whole 16-byte header text and the first byte of the page
             // size after it.
             OverwriteBytes(path, 0, "Not SQLite at all");
         },
         "not a SQLite database"},
        {"store with a damaged page",
         [&](const std::string& path) {
             // 200 values of 200 characters come to 40,000 bytes, far more than one 4096-byte
             // page, so the table spreads over several pages below its root.
             makeStore(path, 200);
             // Page 2 is the entries table's root: scramble its cell pointers.
             OverwriteBytes(path, 4096 + 8, std::string(64, '\x7f'));
         },
         "is damaged"},
        {"foreign database",
         [](const std::string& path) {
             // A sound SQLite database without the store's marker: being readable is not enough to
             // be accepted.
             RunSql(path,
                    "CREATE TABLE scores (name TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES ('pup', 10);");
         },
         "not a save store"},
        {"foreign database with an entries table",
         [](const std::string& path) {
             // A table of the right name does not make up for the missing marker.
             RunSql(path, "CREATE TABLE entries (key TEXT PRIMARY KEY, type INTEGER, value);");
         },
         "not a save store"},
        {"store with an extra table",
         [&](const std::string& path) {
             makeStore(path, 1);
             // Here marker and entries table are the store's own, and one table too many is enough
             // for refusal.
             RunSql(path, "CREATE TABLE extra (x);");
         },
         "not a save store"},
    });
}

// Files that look like save stores at first sight and are refused all the same. The integrity
// check can answer with rows describing the damage rather than with an error: a freelist count
// in the header (offset 36) that the file does not have is such damage, and reads fine.
TEST(SqliteStore, RefusesMarkedFilesThatAreDamagedOrIncomplete) {
    // The marker and version that a file must carry to get past the first checks, so that the
    // cases using it are refused for their table instead.
    constexpr const char* kMark = "PRAGMA application_id = 1347768403; PRAGMA user_version = 1;";
    ExpectRefusedUntouched({
        {"freelist count the file does not have",
         [](const std::string& path) {
             {
                 // The inner block closes the store, so its entries are in the file before the
                 // header is patched.
                 auto store = OpenSqliteStore(path);
                 for (int i = 0; i < 3; ++i) store->SetString("entry." + std::to_string(i), "pup");
             }
             // The header keeps this count as four bytes, highest first, so the file now claims 5
             // free pages. The length is given because the text starts with NULs.
             OverwriteBytes(path, 36, std::string("\0\0\0\5", 4));
             RunSql(path, "SELECT count(*) FROM entries");
         },
         "is damaged (integrity check: "},
        {"marker without a table", [&](const std::string& path) { RunSql(path, kMark); },
         "no entries table"},
        {"marker with an entries table of other columns",
         [&](const std::string& path) {
             // The joined string is a temporary that lives until RunSql returns, so its c_str()
             // stays valid for the call.
             RunSql(path, (std::string(kMark) +
                           "CREATE TABLE entries (key TEXT PRIMARY KEY, amount) WITHOUT ROWID;")
                              .c_str());
         },
         "has other columns"},
        {"later format version",
         [](const std::string& path) {
             // A proper store in everything but the version raised by the next statement, so the
             // version alone must cause the refusal.
             OpenSqliteStore(path)->SetInt("coins", 3);
             RunSql(path, "PRAGMA user_version = 2");
         },
         "format version 2"},
    });
}

// Entries written by something other than the store: those whose stored value does not fit the
// type they claim read as the caller's default; well-formed ones, extremes included, read back.
TEST(SqliteStore, EntriesWrittenByHandReadBackOrAsTheDefault) {
    const ScratchDir dir;
    const std::string path = dir.File("save.db");
    // Lets the store create the file, table and marker, then closes it, so the rows below go into
    // a genuine save.
    OpenSqliteStore(path)->SetInt("made", 1);
    // The ranges are missed by one: 2147483648 and -2147483649 lie just outside int32_t, and
    // 4294967296 just above the 32 bits of a float. Cut to 32 bits, 'int.huge' would read as -1, a
    // plausible but wrong value. Other rows hold the wrong kind of value for their type, such as
    // the text '12' under an int or the number 65 under a string. The largest and smallest values
    // that fit are there to show that the limits themselves are accepted.
    RunSql(
        path,
        "INSERT INTO entries (key, type, value) VALUES "
        "('int.above', 1, 2147483648), ('int.below', 1, -2147483649), "
        "('int.huge', 1, 9223372036854775807), ('int.text', 1, '12'), ('int.real', 1, 1.5), "
        "('int.max', 1, 2147483647), ('int.min', 1, -2147483648), "
        "('float.above', 2, 4294967296), ('float.negative', 2, -1), ('float.text', 2, '1'), "
        "('float.all_bits', 2, 4294967295), "
        "('string.blob', 3, x'41'), ('string.int', 3, 65), ('unknown.type', 4, 7), "
        "('by.hand.int', 1, -7), ('by.hand.float', 2, 1069547520), ('by.hand.string', 3, 'pup')");
    auto store = OpenSqliteStore(path);
    const std::vector<std::string> unreadable = {
        "int.above",      "int.below",  "int.huge",    "int.text",   "int.real",     "float.above",
        "float.negative", "float.text", "string.blob", "string.int", "unknown.type",
    };
    for (const std::string& key : unreadable) {
        SCOPED_TRACE("key '" + key + "'");
        // The entry is there even though no typed read returns it, so HasKey must not be taken to
        // mean that a value can be read.
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, kIntDefault), kIntDefault);
        EXPECT_EQ(store->GetFloat(key, kFloatDefault), kFloatDefault);
        EXPECT_EQ(store->GetString(key, kStringDefault), kStringDefault);
    }
    ExpectHolds(*store, "int.max", std::numeric_limits<int32_t>::max());
    ExpectHolds(*store, "int.min", std::numeric_limits<int32_t>::min());
    // 4294967295 is 0xffffffff, the highest float pattern and a NaN, so the range check must
    // include its upper end.
    ExpectHolds(*store, "float.all_bits", FloatFromBits(0xffffffffu));
    // The layout the store writes: 1, 2 and 3 in the type column, floats as their bits.
    ExpectHolds(*store, "by.hand.int", int32_t{-7});
    // 1069547520 is 0x3fc00000, the bits of 1.5f.
    ExpectHolds(*store, "by.hand.float", 1.5f);
    ExpectHolds(*store, "by.hand.string", std::string("pup"));
    // The list leaves out what no read returns as its type.
    std::vector<std::string> listed;
    for (const engine::StoreEntry& e : store->Entries()) listed.push_back(e.key);
    // Sorted by key. "made" is the entry the store itself wrote before the rows were added by
    // hand.
    EXPECT_EQ(listed, (std::vector<std::string>{"by.hand.float", "by.hand.int", "by.hand.string",
                                                "float.all_bits", "int.max", "int.min", "made"}));
}

TEST(SqliteStore, RefusesPathsThatCannotBeOpened) {
    const ScratchDir dir;
    // The first path lies in directories that do not exist; the second is the scratch directory
    // itself.
    for (const std::string& path : {dir.File("missing/dir/save.db"), dir.File("")}) {
        SCOPED_TRACE(path);
        try {
            OpenSqliteStore(path);
            ADD_FAILURE() << "opened without error";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(SqliteStore, RefusesAnEmptyPathAndADirectory) {
    // SQLite would take an empty name for a private temporary database.
    EXPECT_THROW(OpenSqliteStore(""), StoreError);
    const ScratchDir dir;
    const std::string folder = dir.File("");
    try {
        OpenSqliteStore(folder);
        ADD_FAILURE() << "opened without error";
    } catch (const StoreError& error) {
        // The directory is tried again for the reason given; the test above asks only that the
        // path be named.
        EXPECT_NE(std::string(error.what()).find("is not a regular file"), std::string::npos)
            << error.what();
    }
}

TEST(SqliteStore, FailingWritesThrowNamingTheFile) {
    const ScratchDir dir;
    const std::string path = dir.File("save.db");
    // Opened before the lock is taken, so that the writes fail and not the opening.
    auto store = OpenSqliteStore(path);
    store->SetInt("coins", 1);

    // Another connection holding the write lock makes every write fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without waiting for a first write. In WAL mode readers
    // are not blocked by it, which the read after the loop relies on.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Save is in the list as well: it must report the lock too, although it sets no entry.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"SetInt", [&] { store->SetInt("coins", 2); }},
        {"SetFloat", [&] { store->SetFloat("speed", 2.0f); }},
        {"SetString", [&] { store->SetString("name", "Pup"); }},
        {"DeleteKey", [&] { store->DeleteKey("coins"); }},
        {"DeleteAll", [&] { store->DeleteAll(); }},
        {"Save", [&] { store->Save(); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        try {
            write();
            ADD_FAILURE() << "wrote without error";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    // Covers the failed SetInt, DeleteKey and DeleteAll together, since each of them would have
    // changed or removed this entry.
    EXPECT_EQ(store->GetInt("coins"), 1);  // reads still work, and nothing changed
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // With the lock released the same store must write again, so a failed write may not leave it
    // stuck, for instance in an open transaction.
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetInt("coins"), 3);
}

}  // namespace
}  // namespace engine
