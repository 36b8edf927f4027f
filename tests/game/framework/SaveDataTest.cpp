// SaveData: the stored form of each type, the type table, the four ways of binding a data-bank
// value to a stored entry (duplicates, loading, write-back) and the load-time hook that forgets
// the registrations.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Errors.h"
#include "engine/store/MemoryStore.h"
#include "game/DataBankFixture.h"
#include "game/framework/DataAccessor.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/FrameworkStartup.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/OtherScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/framework/StringScriptableData.h"

namespace {

using game::SaveData;

// A memory store that counts the writes of each key.
class CountingStore final : public engine::KeyValueStore {
public:
    // Reads go straight to the inner store and are not counted.
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t d) const override { return inner_.GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return inner_.GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return inner_.GetString(key, d);
    }
    // The comma operator counts first and then writes. Each call counts, even one that stores the
    // value already there, so a redundant write shows up in the total.
    void SetInt(std::string_view key, int32_t v) override { Count(key), inner_.SetInt(key, v); }
    void SetFloat(std::string_view key, float v) override { Count(key), inner_.SetFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override {
        Count(key), inner_.SetString(key, v);
    }
    // Deleting leaves the counts alone: Writes tells how often a key was written, not whether it
    // still exists.
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    std::vector<engine::StoreEntry> Entries() const override { return inner_.Entries(); }
    void DeleteAll() override { inner_.DeleteAll(); }
    // Counts the request and does not pass it on to the inner store.
    void Save() override { ++saves; }

    // Uses find because the method is const and operator[] would insert the key. A key that was
    // never written reads as 0.
    int Writes(const std::string& key) const {
        auto it = writes_.find(key);
        return it == writes_.end() ? 0 : it->second;
    }
    int saves = 0;

private:
    void Count(std::string_view key) { ++writes_[std::string(key)]; }
    engine::MemoryStore inner_;
    std::map<std::string, int> writes_;
};

// Hard skips to 5 so that the stored number can be told from the enumerator's position, which
// would be 2.
enum class Difficulty { Easy = 0, Normal = 1, Hard = 5 };
class DifficultyData : public game::ScriptableDataKind<Difficulty> {};
// Never registered through the enumeration form, so it never gets a type-table entry.
enum class Unsaved { A, B };
class UnsavedData : public game::ScriptableDataKind<Unsaved> {};

class SaveDataTest : public testing_support::DataBankTest {
protected:
    CountingStore store;
    void SetUp() override {
        // The base set-up goes first because it gives SaveData an empty save of its own; the
        // counting store must then be set after it to be the one in use.
        DataBankTest::SetUp();
        SaveData::SetStore(&store);
    }
    // DataBankTest's clean-up points SaveData back at its own store.
};

// --- Stored forms ---

TEST_F(SaveDataTest, BoolsAreIntegersAndOnlyExactlyOneReadsTrue) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store.SetInt("flag", c.stored);
        // The default is true, so a false result for 0, 2 or -1 can only have come from the stored
        // entry.
        EXPECT_EQ(SaveData::GetBool("flag", true), c.expected) << "stored " << c.stored;
    }
    EXPECT_TRUE(SaveData::GetBool("absent", true));
    EXPECT_FALSE(SaveData::GetBool("absent", false));
    // Reading with a default does not create the entry.
    EXPECT_FALSE(store.HasKey("absent"));

    SaveData::SetBool("flag", true);
    // The default of 7 is neither of the two stored forms, so a 1 or a 0 proves that the entry was
    // written.
    EXPECT_EQ(SaveData::GetInt("flag", 7), 1);
    SaveData::SetBool("flag", false);
    EXPECT_EQ(SaveData::GetInt("flag", 7), 0);
}

TEST_F(SaveDataTest, LongsAreDecimalTexts) {
    SaveData::SetLong("big", -42);
    // The store's integers have 32 bits, so a 64-bit value is kept as text. Reading the raw string
    // checks that form directly.
    EXPECT_EQ(store.GetString("big", ""), "-42");
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    SaveData::SetLong("big", kMax);
    EXPECT_EQ(store.GetString("big", ""), "9223372036854775807");
    EXPECT_EQ(SaveData::GetLong("big", 0), kMax);
    // The minimum is checked apart from the maximum because its magnitude is one larger, which
    // breaks a parser that reads the digits first and negates afterwards.
    SaveData::SetLong("big", kMin);
    EXPECT_EQ(SaveData::GetLong("big", 0), kMin);

    EXPECT_EQ(SaveData::GetLong("absent", 7), 7);
    // This default does not fit in 32 bits, so it would come back changed if it passed through an
    // int.
    EXPECT_EQ(SaveData::GetLong("absent", -3000000000LL), -3000000000LL);
    EXPECT_FALSE(store.HasKey("absent"));

    // Surrounding spaces and a single leading plus are accepted when reading, although SetLong
    // writes neither.
    store.SetString("spaced", " +15 ");
    EXPECT_EQ(SaveData::GetLong("spaced", 0), 15);
}

TEST_F(SaveDataTest, GetLongOnTextThatIsNoDecimalIntegerFailsAndKeepsTheText) {
    // The last text is made of digits alone but has 20 of them, while the largest 64-bit value has
    // 19. Being out of range fails in the same way as being malformed.
    for (const char* text : {"abc", "12x", "", "1.5", "0x10", "+-3", "99999999999999999999"}) {
        store.SetString("big", text);
        EXPECT_THROW((void)SaveData::GetLong("big", 0), engine::FormatError) << '"' << text << '"';
        // The failed read neither replaces the entry nor falls back to the default, so the stored
        // text is still there for the caller to deal with.
        EXPECT_EQ(store.GetString("big", "?"), text);
    }
}

TEST_F(SaveDataTest, IntsFloatsAndTextsAreStoredAsThemselves) {
    SaveData::SetInt("i", -5);
    SaveData::SetFloat("f", 2.5f);
    SaveData::SetString("s", "hello");
    EXPECT_EQ(store.GetInt("i", 0), -5);
    EXPECT_EQ(store.GetFloat("f", 0), 2.5f);
    EXPECT_EQ(store.GetString("s", ""), "hello");
    EXPECT_EQ(SaveData::GetInt("none", 4), 4);
    EXPECT_EQ(SaveData::GetFloat("none", 0.25f), 0.25f);
    EXPECT_EQ(SaveData::GetString("none", "x"), "x");
    SaveData::Save();
    EXPECT_EQ(store.saves, 1);
}

TEST_F(SaveDataTest, WithoutAStoreSetSaveDataUsesItsOwnMemoryStore) {
    // Passing null makes SaveData switch to a store of its own. The counting store is no longer
    // touched, as the HasKey check shows.
    SaveData::SetStore(nullptr);
    SaveData::SetInt("CurrentLevelID", 4);
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", 0), 4);
    EXPECT_FALSE(store.HasKey("CurrentLevelID"));
    testing_support::DataBankTest::SetUp();  // what every data-bank test starts with
    EXPECT_FALSE(SaveData::Store().HasKey("CurrentLevelID")) << "tests start from an empty save";
}

TEST_F(SaveDataTest, DeleteAllEmptiesTheStoreOfEveryKindAndBumpsTheRevision) {
    SaveData::SetInt("CurrentLevelID", 4);
    SaveData::SetFloat("f", 2.5f);
    SaveData::SetLong("big", -42);
    // This entry shows that DeleteAll clears the whole store and not just the keys that SaveData
    // wrote itself.
    store.SetString("publisher.consent", "granted");  // written past SaveData
    // The revision is compared for being different and nothing more; the tests do not rely on how
    // it advances.
    const auto revision = SaveData::Revision();

    SaveData::DeleteAll();
    for (const char* key : {"CurrentLevelID", "f", "big", "publisher.consent"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_NE(SaveData::Revision(), revision) << "what shows a stored entry reads it again";
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", 0), 0);

    // On an empty store it is harmless and still tells readers to look again.
    const auto emptied = SaveData::Revision();
    SaveData::DeleteAll();
    EXPECT_NE(SaveData::Revision(), emptied);
}

// --- Type table ---

TEST_F(SaveDataTest, TheTypeTableHoldsIntFloatAndBoolButNoTextsOrLongs) {
    const auto& table = SaveData::getSetDelegateDictionary();
    EXPECT_TRUE(table.count(typeid(int)));
    EXPECT_TRUE(table.count(typeid(float)));
    EXPECT_TRUE(table.count(typeid(bool)));
    EXPECT_FALSE(table.count(typeid(game::NullableString)));
    EXPECT_FALSE(table.count(typeid(std::int64_t)));
    // An enumeration gets its entry when it is registered through the enumeration form, and no
    // test here does that for Unsaved.
    EXPECT_FALSE(table.count(typeid(Unsaved)));

    const auto& integer = table.at(typeid(int));
    integer.Set("k", game::BoxedValue(3));
    EXPECT_EQ(integer.Get("k", game::BoxedValue(0)), game::BoxedValue(3));
    // Integers and bools share the same stored form, so the 3 written above is read here as a
    // bool. It is not exactly 1, so the result is false, and the default of true is not used
    // because the key exists.
    EXPECT_EQ(table.at(typeid(bool)).Get("k", game::BoxedValue(true)), game::BoxedValue(false));
}

// --- Registration ---

TEST_F(SaveDataTest, RegisteringAnAssetLoadsTheStoredValueAndWritesEveryChangeBack) {
    store.SetInt("Coins", 12);
    auto& coins = MakeAsset<game::IntScriptableData>("Coins");
    // The handler that writes changes back is subscribed before the loaded 12 is assigned. This is
    // the asset's first assignment, so it notifies, and the load itself writes 12 back to the
    // store.
    SaveData::RegisterSavedDataBank(coins, 0);
    EXPECT_EQ(coins.Value(), 12);
    ASSERT_EQ(SaveData::RegisteredScriptableData().size(), 1u);
    EXPECT_EQ(SaveData::RegisteredScriptableData()[0], &coins);

    coins.Add(3);
    EXPECT_EQ(store.GetInt("Coins", 0), 15);
    coins.SetValue(15);  // no change, nothing to write
    EXPECT_EQ(store.Writes("Coins"), 3) << "the test's own, the load's write-back, the change";
}

TEST_F(SaveDataTest, RegisteringAnAssetTwiceByItsNameSubscribesOnceAndReadsOnce) {
    auto& coins = MakeAsset<game::IntScriptableData>("Coins");
    // There is no entry yet, so the default of 5 is assigned and written back.
    SaveData::RegisterSavedDataBank(coins, 5);
    store.SetInt("Coins", 40);  // a second read would pick this up
    SaveData::RegisterSavedDataBank(coins, 5);
    EXPECT_EQ(coins.Value(), 5);
    // A single raw handler means that the second call stopped before subscribing. The asset puts
    // no handler of its own on this list, unlike on OnValueChange.
    EXPECT_EQ(coins.OnRawValueChange().HandlerCount(), 1u);
    EXPECT_EQ(SaveData::RegisteredScriptableData().size(), 1u);
}

TEST_F(SaveDataTest, RegisteringTwiceUnderAnExplicitNameWritesEveryChangeTwice) {
    auto& coins = MakeAsset<game::IntScriptableData>("Coins");
    SaveData::RegisterSavedDataBank(coins, "wallet", 1);
    // The form with an explicit name neither looks for an earlier registration nor records one, so
    // the same call subscribes again. Callers have to make sure that they register once.
    SaveData::RegisterSavedDataBank(coins, "wallet", 1);
    EXPECT_EQ(coins.OnRawValueChange().HandlerCount(), 2u);
    EXPECT_TRUE(SaveData::RegisteredScriptableData().empty());
    // The registrations have already written the key, so the change is measured as a difference.
    const int before = store.Writes("wallet");
    coins.SetValue(8);
    EXPECT_EQ(store.Writes("wallet") - before, 2);
    EXPECT_EQ(store.GetInt("wallet", 0), 8);
    EXPECT_FALSE(store.HasKey("Coins"));
}

TEST_F(SaveDataTest, LoadingWritesBackOnlyWhenTheAssignmentNotifies) {
    auto& zero = MakeAsset<game::IntScriptableData>("Zero");
    // Assigned beforehand so that the default of 0 equals the value already held. Loading then
    // causes no notification, and without one there is no write-back and no key.
    zero.SetValue(0);
    SaveData::RegisterSavedDataBank(zero, 0);
    EXPECT_FALSE(store.HasKey("Zero")) << "the value already held the loaded 0";
    EXPECT_EQ(store.Writes("Zero"), 0);

    auto& five = MakeAsset<game::IntScriptableData>("Five");
    five.SetValue(0);
    SaveData::RegisterSavedDataBank(five, 5);
    EXPECT_EQ(five.Value(), 5);
    EXPECT_EQ(store.GetInt("Five", 0), 5) << "the write-back created the key with the default";

    auto& fresh = MakeAsset<game::IntScriptableData>("Fresh");  // never assigned
    // The same default of 0 as for Zero, but this asset has no value yet, so assigning it counts
    // as a change and creates the key.
    SaveData::RegisterSavedDataBank(fresh, 0);
    EXPECT_TRUE(store.HasKey("Fresh")) << "a first assignment always notifies";
}

TEST_F(SaveDataTest, FloatAndBoolAssetsUseTheirStoredForms) {
    auto& speed = MakeAsset<game::FloatScriptableData>("Speed");
    SaveData::RegisterSavedDataBank(speed, 1.5f);
    EXPECT_EQ(store.GetFloat("Speed", 0), 1.5f);

    // The entry exists, so the default of true given below is ignored and the stored 2 decides.
    store.SetInt("Muted", 2);
    auto& muted = MakeAsset<game::BoolScriptableData>("Muted");
    SaveData::RegisterSavedDataBank(muted, true);
    EXPECT_FALSE(muted.Value()) << "2 is not 1";
    muted.SetValue(true);
    EXPECT_EQ(store.GetInt("Muted", 0), 1);
}

TEST_F(SaveDataTest, EnumerationsAreStoredAsTheirIntegerValue) {
    auto& difficulty = MakeAsset<DifficultyData>("Difficulty");
    // This form also adds the enumeration to the type table, which the plain forms need to find
    // there.
    SaveData::RegisterSavedDataBankEnum(difficulty, Difficulty::Normal);
    EXPECT_TRUE(SaveData::getSetDelegateDictionary().count(typeid(Difficulty)));
    EXPECT_EQ(difficulty.Value(), Difficulty::Normal);
    EXPECT_EQ(store.GetInt("Difficulty", -1), 1);
    difficulty.SetValue(Difficulty::Hard);
    EXPECT_EQ(store.GetInt("Difficulty", -1), 5);

    // Read back by a second asset bound to the same entry.
    auto& again = MakeAsset<DifficultyData>("DifficultyAgain");
    // The plain form accepts Difficulty because the call above has put the type in the table. The
    // stored 5 wins over the default of Easy.
    SaveData::RegisterSavedDataBank(again, "Difficulty", Difficulty::Easy);
    EXPECT_EQ(again.Value(), Difficulty::Hard);
    EXPECT_TRUE(SaveData::RegisteredScriptableData().empty()) << "neither form is tracked";
}

TEST_F(SaveDataTest, UnsupportedTypesFailWithKeyNotFoundAndChangeNothing) {
    auto& title = MakeAsset<game::StringScriptableData>("Title");
    EXPECT_THROW(SaveData::RegisterSavedDataBank(title, game::NullableString("x")),
                 engine::KeyNotFoundError);
    auto& unsaved = MakeAsset<UnsavedData>("Unsaved");
    EXPECT_THROW(SaveData::RegisterSavedDataBank(unsaved, Unsaved::B), engine::KeyNotFoundError);
    game::StringDataAccessor name("PlayerName");
    EXPECT_THROW(SaveData::RegisterSavedDataAccessor(name, game::NullableString("x")),
                 engine::KeyNotFoundError);

    // Zero handlers, empty lists and missing keys together show that the type is looked up before
    // anything is subscribed, recorded or stored. A failed registration therefore leaves nothing
    // to undo.
    EXPECT_EQ(title.OnRawValueChange().HandlerCount(), 0u);
    EXPECT_EQ(name.OnValueChange().HandlerCount(), 0u);
    EXPECT_TRUE(SaveData::RegisteredScriptableData().empty());
    EXPECT_TRUE(SaveData::RegisteredDataAccessors().empty());
    EXPECT_FALSE(store.HasKey("Title"));
    EXPECT_FALSE(store.HasKey("Unsaved"));
}

TEST_F(SaveDataTest, AnAccessorIsBoundByItsKeyAndRegisteredOnce) {
    store.SetInt("Gems", 9);
    game::IntDataAccessor gems("Gems");
    SaveData::RegisterSavedDataAccessor(gems, 0);
    EXPECT_EQ(gems.Value(), 9);
    // Changed behind the accessor's back, so that a second read would show up as 100 instead of 9.
    store.SetInt("Gems", 100);
    SaveData::RegisterSavedDataAccessor(gems, 0);  // ignored: no second read, no second handler
    EXPECT_EQ(gems.Value(), 9);
    EXPECT_EQ(gems.OnValueChange().HandlerCount(), 1u);
    EXPECT_EQ(SaveData::RegisteredDataAccessors().size(), 1u);

    gems.SetValue(11);
    EXPECT_EQ(store.GetInt("Gems", 0), 11);
    // Another accessor of the same key is another registration.
    game::IntDataAccessor sameKey("Gems");
    // Duplicates are recognised by the accessor object and not by its key, so this one is recorded
    // although "Gems" is already bound.
    SaveData::RegisterSavedDataAccessor(sameKey, 0);
    EXPECT_EQ(SaveData::RegisteredDataAccessors().size(), 2u);
}

// --- The load-time hook ---

// Registers its asset while the first scene's objects are created.
class RegistersOnCreate : public engine::Component {
public:
    // Holds a reference, so the asset must outlive the component.
    explicit RegistersOnCreate(game::IntScriptableData& data) : data_(data) {}
    void OnCreate() override { SaveData::RegisterSavedDataBank(data_, 3); }
    void OnStart() override { registeredAtStart = SaveData::RegisteredScriptableData().size(); }
    // Starts at a number that the test cannot produce, so a 0 read later proves that OnStart ran
    // and found the list empty.
    size_t registeredAtStart = 99;

private:
    game::IntScriptableData& data_;
};

TEST_F(SaveDataTest, TheFirstSceneLoadForgetsRegistrationsButKeepsTheirHandlers) {
    auto& lives = MakeAsset<game::IntScriptableData>("Lives");
    game::IntDataAccessor accessor("Bombs");
    SaveData::RegisterSavedDataAccessor(accessor, 1);
    RegistersOnCreate* component = nullptr;
    // The hooks must be registered before Boot, whose scene load is what triggers them.
    game::RegisterFrameworkStartupHooks();
    engine.SetBuildList({{"first", [&](engine::Engine& e) {
                              component =
                                  &e.CreateObject("Saver").AddComponent<RegistersOnCreate>(lives);
                          }}});
    // Boot creates the scene's object, whose OnCreate registers Lives with the default of 3. The
    // hook then empties both lists, including the accessor registered before the boot. The loaded
    // value stays, as do the handlers.
    engine.Boot(0);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(lives.Value(), 3);
    EXPECT_TRUE(SaveData::RegisteredScriptableData().empty());
    EXPECT_TRUE(SaveData::RegisteredDataAccessors().empty());
    // OnStart runs in this step and not during Boot, so it sees the lists as the hook left them.
    Step();
    EXPECT_EQ(component->registeredAtStart, 0u) << "forgotten before the first-active step";

    EXPECT_EQ(lives.OnRawValueChange().HandlerCount(), 1u);
    // The duplicate check relies on the list that was emptied, so it no longer knows this asset
    // and subscribes a second handler. From then on one change is written twice.
    SaveData::RegisterSavedDataBank(lives, 3);
    EXPECT_EQ(lives.OnRawValueChange().HandlerCount(), 2u) << "registered again: a second handler";
    const int before = store.Writes("Lives");
    lives.SetValue(4);
    EXPECT_EQ(store.Writes("Lives") - before, 2);
    accessor.SetValue(2);
    EXPECT_EQ(store.GetInt("Bombs", 0), 2) << "the accessor's handler outlived its registration";
}

}  // namespace
