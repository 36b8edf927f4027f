// Tests of what is the browser store's own: the save's items in the web storage (kept across a
// reload, readable, apart from other items), refused markers, damaged items kept, refused writes.
// The typed-entry behaviour is tested on every backend in KeyValueStoreTest.
#include "engine/store/BrowserStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeapWatch.h"
#include "engine/core/Log.h"
#include "engine/store/FakeWebStorage.h"
#include "engine/store/StoreSamples.h"

namespace engine {
namespace {

using namespace store_samples;
using Items = std::map<std::string, std::string, std::less<>>;

// Runs a browser store over an in-memory item map that the fixture shares with the storage it
// hands out. A test can therefore plant raw items before Open(), look at the raw items after a
// write, and open a second store on what the first one left. The same shared state counts
// successful sets and limits how many may still succeed, which is how the tests detect needless
// writes and provoke failed ones. Assigning to items() goes round the storage, so planting items
// neither counts as a set nor uses up the limit.
class BrowserStoreTest : public ::testing::Test {
protected:
    // A store over the storage's items, as a page (re)loaded on them opens it.
    std::unique_ptr<BrowserStore> Open() {
        // Each call makes a new storage object over the same shared state. The second argument is
        // the name that the store's messages begin with.
        return std::make_unique<BrowserStore>(MakeFakeWebStorage(storage_), "The test save");
    }
    // This is the live map, not a snapshot: a test that compares before and after must take a copy
    // first.
    Items& items() { return storage_->items; }

    // Shared ownership keeps the items alive when a store and its storage are destroyed.
    std::shared_ptr<FakeWebStorageItems> storage_ = std::make_shared<FakeWebStorageItems>();
};

// Keys and texts of every byte: each must come back from the storage as it went in.
std::string EveryByte() {
    std::string bytes;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    // The first byte is NUL, so the text must be handled by length, not as a C string.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST_F(BrowserStoreTest, EntriesSurviveReopeningOverTheSameStorage) {
    {
        // The block destroys the first store before the second opens, so nothing but the items can
        // carry the entries over.
        auto store = Open();
        for (const Entry& entry : SampleEntries()) Put(*store, entry.key, entry.value);
        // The same 256 bytes serve as key and as value, so the escaping of item names and of item
        // texts is both put to the test.
        store->SetString(EveryByte(), EveryByte());
        // One sample is replaced and another deleted, so the reopened store must show the last
        // state and not the first writes.
        store->SetInt("int.zero", 5);
        store->DeleteKey("string.plain");
    }
    for (const auto& [item, text] : items()) {
        SCOPED_TRACE(item);
        // Printable ASCII only, so that the browser's UTF-16 holds it as it is.
        for (const std::string& s : {item, text}) {
            // Where char is signed, bytes from 0x80 up are negative and fail the lower bound;
            // where it is unsigned they fail the upper one.
            for (const char c : s) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << int(c);
        }
    }
    auto store = Open();
    for (const Entry& entry : SampleEntries()) {
        if (entry.key == "int.zero") {
            ExpectHolds(*store, entry.key, int32_t{5});
        } else if (entry.key == "string.plain") {
            ExpectMissing(*store, entry.key);
        } else {
            ExpectHolds(*store, entry.key, entry.value);
        }
    }
    ExpectHolds(*store, EveryByte(), EveryByte());
}

TEST_F(BrowserStoreTest, ItemsReadAsTextAndUnchangedValuesAreNotWritten) {
    auto store = Open();
    // Opening an empty storage writes the marker at once, before any entry is set.
    EXPECT_EQ(items(), (Items{{"pupline", "pupline save 1"}}));
    store->SetInt("coins", -12);
    store->SetFloat("speed", 1.5f);
    // A negative NaN with a payload bit. The item starts with the float's bits in hex, so the
    // payload survives, which the readable "-nan" after it could not ensure.
    store->SetFloat("nan", FloatFromBits(0xffc00001u));
    store->SetString("name 100%", "Pup \xc3\xbc\n");
    // In the name, '%' becomes %25 while the space stays; in the text, the two bytes of the
    // u-umlaut become %C3%BC and the newline %0A. 1.5f is stored as its bits, 3fc00000.
    EXPECT_EQ(items(), (Items{{"pupline", "pupline save 1"},
                              {"pupline/coins", "i:-12"},
                              {"pupline/name 100%25", "s:Pup %C3%BC%0A"},
                              {"pupline/nan", "f:ffc00001 -nan"},
                              {"pupline/speed", "f:3fc00000 1.5"}}));

    // Taken after the first round of writes, so that repeating the same four values must leave it
    // unchanged. The NaN is the hard case: it is unequal to itself under ==, so a plain float
    // comparison would write it again.
    const size_t sets = storage_->sets;
    store->SetInt("coins", -12);
    store->SetFloat("speed", 1.5f);
    store->SetFloat("nan", FloatFromBits(0xffc00001u));
    store->SetString("name 100%", "Pup \xc3\xbc\n");
    EXPECT_EQ(storage_->sets, sets);
    store->SetFloat("speed", -1.5f);  // same number of bits set, another value
    // Exactly one more set: the changed entry is written alone, without the marker.
    EXPECT_EQ(storage_->sets, sets + 1);
}

TEST_F(BrowserStoreTest, OtherItemsAreNeverTouched) {
    // Near misses of the store's own names: the marker's name with a letter more, an earlier
    // damaged copy, and the prefix in another case.
    const Items others = {{"other.app/coins", "99"},
                          {"puplinex", "near"},
                          {"pupline.damaged-1/pupline/coins", "i:1"},
                          {"Pupline/coins", "i:2"}};
    items() = others;
    auto store = Open();
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("coins", 3);
    // The key equals the full name of a foreign item. It must land under the store's own prefix
    // and leave "99" alone.
    store->SetString("other.app/coins", "mine");
    store->DeleteAll();
    Items expected = others;
    // DeleteAll removes the entries but leaves the marker, so the storage is still a save.
    expected.emplace("pupline", "pupline save 1");
    EXPECT_EQ(items(), expected);
}

TEST_F(BrowserStoreTest, RefusesAnotherMarkerAndLeavesTheStorageAsItWas) {
    // The version is compared as exact text, so "1 " with a trailing space is not 1. An empty
    // marker is refused too: it is present, unlike the missing marker that a later test sees
    // filled in.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"another program's", "is not a pupline save"},
        {"pupline save 2", "has save format version '2'"},
        {"pupline save 1 ", "has save format version '1 '"},
        {"", "is not a pupline save"},
    };
    for (const auto& [marker, problem] : cases) {
        SCOPED_TRACE("marker '" + marker + "'");
        // A good and a damaged entry lie beside the marker, to show that neither is touched when
        // opening is refused.
        items() = {{"pupline", marker}, {"pupline/coins", "i:4"}, {"pupline/bad", "?"}};
        const Items before = items();
        try {
            Open();
            ADD_FAILURE() << "opened without error";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find("The test save " + problem), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(items(), before);
        // Comparing the items would miss a rewrite of the same text; the count would not. It runs
        // on over the cases and must still be zero after the last.
        EXPECT_EQ(storage_->sets, 0u);
    }
}

TEST_F(BrowserStoreTest, EntriesWithoutAMarkerAreKeptAndMarked) {
    items() = {{"pupline/coins", "i:4"}};
    // The temporary store is gone at the end of this statement; the marker it wrote stays in the
    // shared items.
    EXPECT_EQ(Open()->GetInt("coins"), 4);
    EXPECT_EQ(items(), (Items{{"pupline", "pupline save 1"}, {"pupline/coins", "i:4"}}));
}

// Items under the prefix that no write of the store makes, as a hand edit or another build
// leaves them.
const Items& DamagedItems() {
    // Each item breaks one rule. For example, 2147483648 is one more than an int32_t holds,
    // "3fc0000" has seven hex digits instead of eight, and "3fc000001.5" lacks the space between
    // the bits and the readable number.
    static const Items items = {
        {"pupline", "pupline save 1"},
        {"pupline/good", "i:7"},
        {"pupline/int.text", "i:7x"},
        {"pupline/int.big", "i:2147483648"},
        {"pupline/int.empty", "i:"},
        {"pupline/float.short", "f:3fc0000"},
        {"pupline/float.hex", "f:3fc0000g"},
        {"pupline/float.joined", "f:3fc000001.5"},
        {"pupline/string.escape", "s:100%"},
        {"pupline/string.bare", "s:\xc3\xbc"},
        {"pupline/unknown", "b:1"},
        {"pupline/empty", ""},
        {"pupline/%zz", "i:1"},  // an item that names no key
        {"pupline/%4a", "i:1"},  // another spelling of "J"
    };
    return items;
}

// The damaged items that do name a key. The two whose names cannot be used are missing here, hence
// the "+ 2" in the warning counts: 10 + 2 = 12.
const std::vector<std::string> kDamagedKeys = {
    "int.text",     "int.big",       "int.empty",   "float.short", "float.hex",
    "float.joined", "string.escape", "string.bare", "unknown",     "empty"};

TEST_F(BrowserStoreTest, DamagedItemsReadAsTheDefaultWithAWarningEach) {
    items() = DamagedItems();
    // The capture must exist before Open(), since the warnings come while opening; the count is
    // checked before the first read.
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(log.Count(LogLevel::Warning), int(kDamagedKeys.size()) + 2);
    for (const std::string& key : kDamagedKeys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "The test save: key '" + key + "' holds"));
        // A damaged entry still counts as present, although each typed read gives the caller's
        // default.
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, kIntDefault), kIntDefault);
        EXPECT_EQ(store->GetFloat(key, kFloatDefault), kFloatDefault);
        EXPECT_EQ(store->GetString(key, kStringDefault), kStringDefault);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "item 'pupline/%zz' names no key"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "item 'pupline/%4a' names no key"));
    // %4a decodes to "J", but the store writes a plain J unescaped, so this item must not answer
    // for that key.
    ExpectMissing(*store, "J");
    const std::vector<StoreEntry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "good");
    EXPECT_EQ(log.Count(LogLevel::Warning), int(kDamagedKeys.size()) + 2);  // reads warn no more
    EXPECT_EQ(items(), DamagedItems());
}

// Whatever first writes over damage, the storage as it was is copied aside first, once.
TEST_F(BrowserStoreTest, TheSaveIsCopiedAsideBeforeDamageIsFirstOverwritten) {
    // Each write hits damage in its own way, and DeleteAll hits the whole of it at once. Every
    // case starts again from fresh items.
    const std::vector<std::pair<const char*, std::function<void(KeyValueStore&)>>> writes = {
        {"SetInt", [](KeyValueStore& s) { s.SetInt("int.text", 1); }},
        {"SetFloat", [](KeyValueStore& s) { s.SetFloat("float.hex", 1.0f); }},
        {"SetString", [](KeyValueStore& s) { s.SetString("empty", "x"); }},
        {"DeleteKey", [](KeyValueStore& s) { s.DeleteKey("unknown"); }},
        {"DeleteAll", [](KeyValueStore& s) { s.DeleteAll(); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        items() = DamagedItems();
        // Number 1 is taken, so the new copy must go to number 2 rather than mix with the older
        // one.
        items().emplace("pupline.damaged-1/pupline", "an older copy");
        LogCapture log;
        auto store = Open();
        store->SetInt("good", 8);  // not damaged: no copy yet
        EXPECT_EQ(store->damagedCopy(), "");
        write(*store);
        EXPECT_EQ(store->damagedCopy(), "pupline.damaged-2/");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept under 'pupline.damaged-2/'"));

        Items copied;
        // "pupline.damaged-2/" is 18 characters long; cutting them off gives back the name each
        // item had.
        for (const auto& [item, text] : items()) {
            if (item.starts_with("pupline.damaged-2/")) copied.emplace(item.substr(18), text);
        }
        Items expected = DamagedItems();
        // The copy shows the storage just before the damage was overwritten, so it has the 8 set
        // above and not the original 7.
        expected["pupline/good"] = "i:8";
        EXPECT_EQ(copied, expected);

        // Later overwrites of damage make no other copy, and leave this one.
        const Items afterCopy = items();
        store->SetInt("string.bare", 2);
        store->DeleteKey("float.short");
        for (const auto& [item, text] : afterCopy) {
            if (item.starts_with("pupline.damaged-")) {
                EXPECT_EQ(items().at(item), text) << item;
            }
        }
        EXPECT_EQ(items().count("pupline.damaged-3/pupline"), 0u);
        EXPECT_EQ(items().at("pupline.damaged-1/pupline"), "an older copy");
        EXPECT_EQ(Open()->GetInt("string.bare"), 2);
    }
}

TEST_F(BrowserStoreTest, AFailedWriteThrowsAndLeavesTheStoreAsStored) {
    items() = {{"pupline", "pupline save 1"}, {"pupline/coins", "i:4"}, {"pupline/bad", "i:x"}};
    LogCapture log;
    auto store = Open();
    struct Case {
        const char* name;
        size_t setsLeft;  // before the storage is full
        std::function<void()> write;
    };
    // The fake storage limits sets but not removals. A delete can therefore fail here through the
    // copy it needs first, and a half-made copy can still be cleared away.
    const std::vector<Case> cases = {
        {"SetInt", 0, [&] { store->SetInt("coins", 5); }},
        {"SetFloat", 0, [&] { store->SetFloat("coins", 5.0f); }},
        {"SetString", 0, [&] { store->SetString("new", "Pup"); }},
        // The damaged copy cannot be made, or only half of it: the entry stays, and half a
        // copy, which would pass for a whole one, goes.
        {"SetInt over damage", 0, [&] { store->SetInt("bad", 1); }},
        {"SetInt over damage, half copied", 1, [&] { store->SetInt("bad", 1); }},
        {"DeleteKey over damage, half copied", 1, [&] { store->DeleteKey("bad"); }},
        {"DeleteAll, half copied", 1, [&] { store->DeleteAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 0 left the first set throws; with 1 the first item of the copy is stored and the
        // second throws.
        storage_->setsLeft = c.setsLeft;
        const Items before = items();
        try {
            c.write();
            ADD_FAILURE() << "wrote without error";
        } catch (const StoreError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("The test save: cannot"), std::string::npos) << message;
            EXPECT_NE(message.find("QuotaExceededError"), std::string::npos) << message;
        }
        // Equality also shows that no part of a copy was left behind.
        EXPECT_EQ(items(), before);
        // What the open store answers must match what is stored, so a failed write may not show up
        // in its reads.
        ExpectHolds(*store, "coins", int32_t{4});
        ExpectMissing(*store, "new");
        EXPECT_TRUE(store->HasKey("bad"));
        EXPECT_EQ(store->damagedCopy(), "");
    }
    // The same store must work again once there is room; the reopened one proves that the value
    // reached the storage.
    storage_->setsLeft = 100;
    store->SetInt("coins", 6);
    EXPECT_EQ(Open()->GetInt("coins"), 6);
}

TEST_F(BrowserStoreTest, ReadsOfAFoundEntryAllocateNothing) {
    if (!testing_support::HeapWatch::Available()) {
        GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
    }
    auto store = Open();
    store->SetInt("coins", 3);
    store->SetFloat("speed", 2.5f);
    store->SetString("name", "Pup");
    const KeyValueStore& reader = *store;
    int32_t coins = 0;
    float speed = 0;
    bool has = false;
    std::string name;
    // The results are declared and the text's room reserved before counting starts, and the checks
    // come after it, so that only the reads are measured.
    name.reserve(16);
    const uint64_t allocations = testing_support::HeapWatch::Count([&] {
        has = reader.HasKey("coins");
        coins = reader.GetInt("coins");
        speed = reader.GetFloat("speed");
        name = reader.GetString("name");  // short enough not to need the heap
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(has);
    EXPECT_EQ(coins, 3);
    EXPECT_EQ(speed, 2.5f);
    EXPECT_EQ(name, "Pup");
}

}  // namespace
}  // namespace engine
