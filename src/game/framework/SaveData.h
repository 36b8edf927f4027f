// SaveData: the game's one door to the persistent key-value store. Typed reads and writes with
// the stored form of each type, and registrations that bind a data-bank value to a stored entry
// (loaded once, written back on every change).
//
// Stored forms: int, float and text as themselves; a bool as the integer 1 or 0 (only exactly 1
// reads true); a 64-bit integer as its plain decimal text ("-42"); an enumeration registered
// through RegisterSavedDataBankEnum as its integer value.
//
// The store: SaveData works over one engine::KeyValueStore that it does not own. The application
// points it at the save file at start (SetStore); until then, and after SetStore(nullptr), it
// uses a memory store of its own, so tests and tools work without set-up. Tests get a fresh
// memory store and empty registration lists from DataBank::ClearAllStoresForTests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "game/framework/BoxedValue.h"
#include "game/framework/DataAccessor.h"
#include "game/framework/DataTraits.h"
#include "game/framework/ScriptableData.h"

namespace game {

class SaveData {
public:
    SaveData() = delete;

    // A type's read and write operations, on values boxed as generic objects.
    struct GetSetDataBank {
        using GetFunction =
            std::function<BoxedValue(const std::string& key, const BoxedValue& defaultValue)>;
        using SetFunction = std::function<void(const std::string& key, const BoxedValue& value)>;

        GetSetDataBank(GetFunction get, SetFunction set)
            : Get(std::move(get)), Set(std::move(set)) {}

        GetFunction Get;
        SetFunction Set;
    };

    // An accessor registered through RegisterSavedDataAccessor: the object and the key it had.
    struct RegisteredAccessor {
        const DataAccessor<>* accessor;
        std::string dataKey;
    };

    // --- The store ---

    // Points SaveData at `store` (not owned; it must outlive its use here), or back at the
    // built-in memory store for nullptr.
    static void SetStore(engine::KeyValueStore* store) noexcept;
    [[nodiscard]] static engine::KeyValueStore& Store();
    // Changes at every write or wipe made through SaveData and whenever the store is swapped, so
    // what shows a stored entry every frame reads the store only after it may have changed.
    [[nodiscard]] static std::uint64_t Revision() noexcept;

    // --- Typed operations: each one store read or write ---

    static void SetInt(const std::string& key, int value);
    [[nodiscard]] static int GetInt(const std::string& key, int defaultValue);
    static void SetFloat(const std::string& key, float value);
    [[nodiscard]] static float GetFloat(const std::string& key, float defaultValue);
    // An integer entry, 1 or 0.
    static void SetBool(const std::string& key, bool value);
    // True only when the key holds the integer 1; the default when the key is absent.
    [[nodiscard]] static bool GetBool(const std::string& key, bool defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] static std::string GetString(const std::string& key,
                                               const std::string& defaultValue);
    // A text entry with the decimal digits, "-" for negatives, no grouping, whatever the locale.
    static void SetLong(const std::string& key, std::int64_t value);
    // The stored text parsed as a decimal integer (surrounding spaces and a leading "+" are
    // accepted); an absent key gives the default back. Throws engine::FormatError, leaving the
    // entry as it is, when the text is not a decimal integer or does not fit in 64 bits.
    [[nodiscard]] static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);

    // Deletes every entry of the store (the publisher kit's too). Values already read into
    // memory are left as they are: whatever holds one reads the store again (a scene reload).
    static void DeleteAll();

    // Commits the store to permanent storage. Writes are visible at once without it; the game
    // leaves committing to the store.
    static void Save();

    // Run once per application run, after the first scene's objects were created: empties both
    // registration lists. Write-back handlers stay subscribed; the type table keeps its entries.
    static void OnGameLoad();

    // --- Registration of data-bank values ---

    [[nodiscard]] static std::vector<RegisteredAccessor>& RegisteredDataAccessors();
    [[nodiscard]] static std::vector<const ScriptableData<>*>& RegisteredScriptableData();
    // The type table: int, float and bool from the start, plus one entry per enumeration type
    // met by RegisterSavedDataBankEnum (sharing the int entry's operations). Lives for the process.
    [[nodiscard]] static const std::unordered_map<std::type_index, GetSetDataBank>&
    getSetDelegateDictionary();

    // Binds an accessor to the entry under its dataKey: loads the stored value (or
    // `defaultValue`) into it and writes every later change back. Ignored when this accessor is
    // already registered under the same key. Throws engine::KeyNotFoundError when T has no entry
    // in the type table (texts, 64-bit integers).
    template <class T>
    static void RegisterSavedDataAccessor(const DataAccessor<T>& data,
                                          std::type_identity_t<T> defaultValue) {
        const std::string key = data.dataKey;
        for (const RegisteredAccessor& r : RegisteredDataAccessors())
            if (r.accessor == &data && r.dataKey == key) return;
        const GetSetDataBank& entry = Find(typeid(T));
        data.OnValueChange().Subscribe(Handler<const T&>(&data, NextHandlerId(), [key](const T& v) {
            Find(typeid(T)).Set(key, data_traits::Box(v));
        }));
        data.SetValue(Unbox<T>(entry.Get(key, data_traits::Box(defaultValue)), key));
        RegisteredDataAccessors().push_back({&data, key});
    }

    // Binds a value asset to the entry under its name. Ignored when the asset is already
    // registered. Throws engine::KeyNotFoundError when T has no entry in the type table.
    template <class T>
    static void RegisterSavedDataBank(ScriptableData<T>& data,
                                      std::type_identity_t<T> defaultValue) {
        auto& registered = RegisteredScriptableData();
        for (const ScriptableData<>* r : registered)
            if (r == &data) return;
        Bind(data, data.name, std::move(defaultValue));
        registered.push_back(&data);
    }

    // Binds a value asset to the entry under `name`. Not tracked: every call subscribes another
    // write-back handler.
    template <class T>
    static void RegisterSavedDataBank(ScriptableData<T>& data, const std::string& name,
                                      std::type_identity_t<T> defaultValue) {
        Bind(data, name, std::move(defaultValue));
    }

    // Binds an enumeration asset to the entry under its name, stored as the enumeration's
    // integer value; adds T to the type table on first use. Not tracked, like the named form.
    template <class T>
    static void RegisterSavedDataBankEnum(ScriptableData<T>& data,
                                          std::type_identity_t<T> defaultValue) {
        static_assert(std::is_enum_v<T>, "RegisterSavedDataBankEnum takes an enumeration asset");
        AddEnumEntry(typeid(T));
        Bind(data, data.name, defaultValue);
    }

private:
    // T's entry. Throws engine::KeyNotFoundError naming the type when there is none.
    static const GetSetDataBank& Find(std::type_index type);
    static void AddEnumEntry(std::type_index type);
    static std::uint64_t NextHandlerId() noexcept;
    // The value a Get returned, as T; the key names it in the message of a mismatch.
    template <class T>
    static T Unbox(const BoxedValue& boxed, const std::string& key) {
        if constexpr (std::is_enum_v<T>) {
            if (const int* i = boxed.As<int>()) return static_cast<T>(*i);
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> ||
                             std::is_same_v<T, bool>) {
            if (const T* v = boxed.As<T>()) return *v;
        }
        throw engine::EngineError("SaveData: the entry '" + key +
                                  "' read back as a value of another type");
    }

    // Steps shared by the asset forms: the type's entry is looked up first, so an unsupported
    // type fails before anything is subscribed; then the write-back handler is subscribed, and
    // only then the loaded value assigned (so that assignment writes it back when it notifies).
    template <class T>
    static void Bind(ScriptableData<T>& data, const std::string& key, T defaultValue) {
        const GetSetDataBank& entry = Find(typeid(T));
        data.OnRawValueChange().Subscribe(Handler<const BoxedValue&>(
            &data, NextHandlerId(), [key](const BoxedValue& v) { Find(typeid(T)).Set(key, v); }));
        data.SetValue(Unbox<T>(entry.Get(key, data_traits::Box(defaultValue)), key));
    }
};

}  // namespace game
