// Browser backend of the key-value store: the save kept in a web storage (localStorage), one item
// per entry, so that a closed tab loses nothing. Items read as text in the browser's tools:
//   "pupline"         = "pupline save 1"   the marker: this storage holds a save of this layout
//   "pupline/<key>"   = "i:123"            a 32-bit integer
//                     = "f:3fc00000 1.5"   a float: its 32 bits in hex, then the number for
//                                          people (only the bits are read)
//                     = "s:<text>"         a text
// Keys and texts are bytes: every byte outside printable ASCII, and '%', is written as %XX
// (upper-case hex), so any byte string comes back as it went in. Items with other names are not
// the store's and are never touched.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/WebStorage.h"

namespace engine {

// Not thread-safe. Every entry is read into memory at open and every read is served from there,
// without calling into the storage; every set or delete writes the storage first, then the
// memory, so a failing write (StoreError naming the store and the key) leaves both as stored.
//
// An entry that does not decode reads as the default; it is reported with one warning naming
// the key when the store opens. Before such an entry is first overwritten or deleted, every item
// of the store is copied, as it was, under "pupline.damaged-N/" (once per store) so that nothing
// the storage held is lost.
class BrowserStore final : public KeyValueStore {
public:
    // The storage's marker item and the prefix of its entries' items.
    static constexpr std::string_view kMarkerItem = "pupline";
    static constexpr std::string_view kMarker = "pupline save 1";
    static constexpr std::string_view kEntryPrefix = "pupline/";

    // name says which store messages are about (e.g. "The browser's save"). A storage whose
    // marker is another program's or another layout version's is refused with StoreError and
    // left as it is; a storage without a marker gets one.
    BrowserStore(std::unique_ptr<WebStorage> storage, std::string name);

    const std::string& name() const { return name_; }
    // The prefix of the damaged copy made before a damaged entry was overwritten ("" when none
    // was needed), e.g. "pupline.damaged-1/".
    const std::string& damagedCopy() const { return damagedCopy_; }

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    [[nodiscard]] std::vector<StoreEntry> Entries() const override;
    // Removes the store's entries only: other items, and damaged copies, stay.
    void DeleteAll() override;
    // Nothing to do: every set and delete is already in the storage when it returns.
    void Save() override {}

private:
    void Load();
    // Writes the encoded value of key to the storage, then value to memory; nothing when key
    // already holds it.
    template <typename T>
    void Put(std::string_view key, const T& value);
    // Forgets key's damaged item, if it had one, once the storage no longer holds it.
    void Overwrote(std::string_view key);
    // Copies every item of the store aside, once per store; why says what is about to be lost.
    void KeepDamagedCopy(const std::string& why);
    [[noreturn]] void Fail(const std::string& action, const StoreError& error) const;

    std::unique_ptr<WebStorage> storage_;
    std::string name_;
    // The entries that decode, as the storage holds them.
    MemoryStore entries_;
    // Keys whose items do not decode, with what the storage holds, kept to be copied aside.
    std::map<std::string, std::string, std::less<>> damaged_;
    // Items under the prefix whose names do not decode to a key: no key reaches them.
    std::map<std::string, std::string, std::less<>> undecodable_;
    std::string damagedCopy_;
};

// Opens the save kept in storage (see BrowserStore).
std::unique_ptr<KeyValueStore> OpenBrowserStore(std::unique_ptr<WebStorage> storage,
                                                std::string name = "The browser's save");

}  // namespace engine
