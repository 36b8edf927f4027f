/*
 * Routes typed reads and writes to whichever key-value store is current and keeps the state behind
 * saved-value registration. One function-local State holds the store choice, both registration
 * lists, the handler id counter and the revision; a separate static table maps a type to its boxed
 * get and set functions. Those functions go through the same typed operations as direct callers,
 * so the write-back of a bound value also moves the revision. The registration templates in the
 * header look up the table first, then draw a handler id and subscribe, then load.
 */
#include "game/framework/SaveData.h"

#include <charconv>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/core/Errors.h"
#include "engine/core/TypeName.h"
#include "game/framework/DataBank.h"

namespace game {

namespace {

struct State {
    std::unique_ptr<engine::KeyValueStore> ownStore = engine::MakeMemoryStore();
    engine::KeyValueStore* store = nullptr;  // null: ownStore
    std::vector<SaveData::RegisteredAccessor> accessors;
    std::vector<const ScriptableData<>*> scriptableData;
    std::uint64_t nextHandlerId = 1;
    std::uint64_t revision = 0;
};

void ResetForTests();

State& GetState() {
    static State state;
    // Runs once, on first use of the state, so the data bank's test reset reaches it too. The
    // forward declaration above is needed because the reset itself calls GetState.
    [[maybe_unused]] static const bool registered = (DataBank::RegisterStore(&ResetForTests), true);
    return state;
}

// A fresh built-in store and empty registration lists, with the data bank's stores.
void ResetForTests() {
    State& s = GetState();
    s.ownStore = engine::MakeMemoryStore();
    s.store = nullptr;
    s.accessors.clear();
    s.scriptableData.clear();
    // Counted on rather than set back to 0, so a reader that remembers an earlier number still
    // sees a change. nextHandlerId is left alone too, so ids already handed out do not repeat.
    ++s.revision;
}

template <class T>
T Expect(const BoxedValue& boxed, const std::string& key, const char* typeName) {
    if (const T* v = boxed.As<T>()) return *v;
    throw engine::EngineError("SaveData: a value for '" + key + "' is not " + typeName);
}

using Table = std::unordered_map<std::type_index, SaveData::GetSetDataBank>;

Table& GetTable() {
    static Table table = [] {
        Table t;
        t.emplace(
            std::type_index(typeid(int)),
            SaveData::GetSetDataBank(
                [](const std::string& key, const BoxedValue& d) {
                    // The default is unboxed and checked before the store is read, so one of the
                    // wrong type throws even when the key exists.
                    return BoxedValue(SaveData::GetInt(key, Expect<int>(d, key, "an integer")));
                },
                [](const std::string& key, const BoxedValue& v) {
                    SaveData::SetInt(key, Expect<int>(v, key, "an integer"));
                }));
        t.emplace(
            std::type_index(typeid(float)),
            SaveData::GetSetDataBank(
                [](const std::string& key, const BoxedValue& d) {
                    return BoxedValue(SaveData::GetFloat(key, Expect<float>(d, key, "a float")));
                },
                [](const std::string& key, const BoxedValue& v) {
                    SaveData::SetFloat(key, Expect<float>(v, key, "a float"));
                }));
        t.emplace(std::type_index(typeid(bool)),
                  SaveData::GetSetDataBank(
                      [](const std::string& key, const BoxedValue& d) {
                          return BoxedValue(SaveData::GetBool(key, Expect<bool>(d, key, "a bool")));
                      },
                      [](const std::string& key, const BoxedValue& v) {
                          SaveData::SetBool(key, Expect<bool>(v, key, "a bool"));
                      }));
        return t;
    }();
    return table;
}

std::string ToDecimal(std::int64_t value) {
    // The longest result, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check. to_chars writes no terminator, hence the
    // length taken from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

void SaveData::SetStore(engine::KeyValueStore* store) noexcept {
    GetState().store = store;
    // Another store may hold other values under the same keys, so a swap counts as a change though
    // nothing was written.
    ++GetState().revision;
}

std::uint64_t SaveData::Revision() noexcept {
    return GetState().revision;
}

engine::KeyValueStore& SaveData::Store() {
    State& s = GetState();
    return s.store ? *s.store : *s.ownStore;
}

void SaveData::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
    ++GetState().revision;
}

int SaveData::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

void SaveData::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
    ++GetState().revision;
}

float SaveData::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

void SaveData::SetBool(const std::string& key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
    ++GetState().revision;
}

bool SaveData::GetBool(const std::string& key, bool defaultValue) {
    // The default stands in for an absent key in its own stored form.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SaveData::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
    ++GetState().revision;
}

std::string SaveData::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}

void SaveData::SetLong(const std::string& key, std::int64_t value) {
    Store().SetString(key, ToDecimal(value));
    ++GetState().revision;
}

std::int64_t SaveData::GetLong(const std::string& key, std::int64_t defaultValue) {
    // The default makes the round trip through text, so an absent key and a stored entry share one
    // parsing path.
    const std::string text = Store().GetString(key, ToDecimal(defaultValue));
    std::string_view digits = text;
    while (!digits.empty() && IsSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsSpace(digits.back())) digits.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so "+42" is cut to "42". "+-42" keeps its
    // plus and is rejected below instead of reading as -42; a lone "+" is rejected too.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use: "12abc" yields 12 without an error,
    // and only the end check turns that into a failure. 9223372036854775808, one past the maximum,
    // reports out of range.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw engine::FormatError("SaveData: the entry '" + key + "' holds \"" + text + "\", " +
                                  (error == std::errc::result_out_of_range
                                       ? "which does not fit in a 64-bit integer"
                                       : "which is not a decimal integer"));
    return value;
}

void SaveData::DeleteAll() {
    Store().DeleteAll();
    ++GetState().revision;
}

void SaveData::Save() {
    Store().Save();
}

void SaveData::OnGameLoad() {
    State& s = GetState();
    s.accessors.clear();
    s.scriptableData.clear();
}

std::vector<SaveData::RegisteredAccessor>& SaveData::RegisteredDataAccessors() {
    return GetState().accessors;
}

std::vector<const ScriptableData<>*>& SaveData::RegisteredScriptableData() {
    return GetState().scriptableData;
}

const std::unordered_map<std::type_index, SaveData::GetSetDataBank>&
SaveData::getSetDelegateDictionary() {
    return GetTable();
}

const SaveData::GetSetDataBank& SaveData::Find(std::type_index type) {
    const Table& table = GetTable();
    auto it = table.find(type);
    if (it == table.end())
        throw engine::KeyNotFoundError("SaveData cannot store values of type " +
                                       engine::TypeName(type) +
                                       ": only integers, floats, bools and enumerations (through "
                                       "RegisterSavedDataBankEnum) can be registered");
    // The reference survives later additions: an unordered_map keeps its elements in place when it
    // rehashes, and no entry is erased.
    return it->second;
}

void SaveData::AddEnumEntry(std::type_index type) {
    Table& table = GetTable();
    if (table.count(type)) return;
    // Both functions are copied from the int entry, so an enumeration value must arrive boxed as
    // an int or Expect throws.
    const GetSetDataBank& integer = table.at(std::type_index(typeid(int)));
    table.emplace(type, GetSetDataBank(integer.Get, integer.Set));
}

std::uint64_t SaveData::NextHandlerId() noexcept {
    // A write-back handler's identity is its target plus this id, so a fresh number keeps a second
    // binding of one asset, say under another name, from being dropped as a duplicate.
    return GetState().nextHandlerId++;
}

}  // namespace game
