// Browser backend of the key-value store: a mirror in memory of the store's items in a web
// storage, written through on every change.
#include "engine/store/BrowserStore.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {
namespace {

constexpr std::string_view kMarkerVersionPrefix = "pupline save ";
constexpr std::string_view kDamagedPrefix = "pupline.damaged-";
constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7e && c != '%') {
            out += c;
        } else {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xf];
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes an escaped text stands for; nullopt when it holds anything AppendEscaped does not
// write (a bare byte outside printable ASCII, a '%' without two hex digits).
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte > 0x7e) return std::nullopt;
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string ItemName(std::string_view key) {
    std::string item(BrowserStore::kEntryPrefix);
    AppendEscaped(item, key);
    return item;
}

// The key an entry's item stands for. Only the escaping AppendEscaped writes is taken (upper-case
// hex, nothing escaped that need not be), so that no two items stand for one key.
std::optional<std::string> KeyOfItem(std::string_view item) {
    std::optional<std::string> key = Unescape(item.substr(BrowserStore::kEntryPrefix.size()));
    if (key && ItemName(*key) != item) return std::nullopt;
    return key;
}

std::string Encode(int32_t value) {
    return "i:" + std::to_string(value);
}

std::string Encode(float value) {
    // The bits are the value (NaN payloads and -0 included); the number after them is for
    // people looking at the storage.
    char text[48];
    std::snprintf(text, sizeof text, "f:%08x %.9g", static_cast<unsigned>(BitCast<uint32_t>(value)),
                  static_cast<double>(value));
    return text;
}

std::string Encode(std::string_view value) {
    std::string text = "s:";
    AppendEscaped(text, value);
    return text;
}

std::optional<int32_t> DecodeInt(std::string_view digits) {
    int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<float> DecodeFloat(std::string_view text) {
    if (text.size() < 8 || (text.size() > 8 && text[8] != ' ')) return std::nullopt;
    uint32_t bits = 0;
    for (size_t i = 0; i < 8; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0) return std::nullopt;
        bits = bits * 16 + static_cast<uint32_t>(digit);
    }
    return BitCast<float>(bits);
}

// What an entry's item holds; nullopt when it is no value this store writes.
std::optional<std::variant<int32_t, float, std::string>> Decode(std::string_view stored) {
    const std::string_view body = stored.size() >= 2 ? stored.substr(2) : std::string_view();
    if (stored.starts_with("i:")) {
        if (const std::optional<int32_t> value = DecodeInt(body)) return *value;
    } else if (stored.starts_with("f:")) {
        if (const std::optional<float> value = DecodeFloat(body)) return *value;
    } else if (stored.starts_with("s:")) {
        if (std::optional<std::string> value = Unescape(body)) return std::move(*value);
    }
    return std::nullopt;
}

// A stored text as a warning shows it: quoted, and cut short when long.
std::string Shown(std::string_view stored) {
    constexpr size_t kShown = 40;
    if (stored.size() <= kShown) return Quoted(stored);
    return Quoted(stored.substr(0, kShown)) + "...";
}

template <typename T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        return BitCast<uint32_t>(a) == BitCast<uint32_t>(b);
    } else {
        return a == b;
    }
}

// Puts a decoded or written value into the store's memory under its type.
void Remember(MemoryStore& memory, std::string_view key, int32_t value) {
    memory.SetInt(key, value);
}
void Remember(MemoryStore& memory, std::string_view key, float value) {
    memory.SetFloat(key, value);
}
void Remember(MemoryStore& memory, std::string_view key, const std::string& value) {
    memory.SetString(key, value);
}

}  // namespace

BrowserStore::BrowserStore(std::unique_ptr<WebStorage> storage, std::string name)
    : storage_(std::move(storage)), name_(std::move(name)) {
    if (!storage_) throw StoreError(name_ + " has no storage");
    Load();
}

void BrowserStore::Load() {
    const std::optional<std::string> marker = storage_->Get(kMarkerItem);
    if (marker && *marker != kMarker) {
        const std::string_view text = *marker;
        if (text.starts_with(kMarkerVersionPrefix)) {
            throw StoreError(name_ + " has save format version " +
                             Quoted(text.substr(kMarkerVersionPrefix.size())) +
                             ", this build reads " +
                             Quoted(kMarker.substr(kMarkerVersionPrefix.size())));
        }
        throw StoreError(name_ + " is not a pupline save (its item " + Quoted(kMarkerItem) +
                         " holds " + Shown(text) + ")");
    }

    for (std::string& item : storage_->Keys()) {
        if (!std::string_view(item).starts_with(kEntryPrefix)) continue;
        std::optional<std::string> stored = storage_->Get(item);
        if (!stored) continue;  // removed meanwhile, by another tab
        std::optional<std::string> key = KeyOfItem(item);
        if (!key) {
            Log::Warning(name_ + ": item " + Quoted(item) + " names no key (" + Shown(*stored) +
                         "); it is left as it is");
            undecodable_.emplace(std::move(item), std::move(*stored));
            continue;
        }
        if (auto decoded = Decode(*stored)) {
            std::visit([&](const auto& value) { Remember(entries_, *key, value); }, *decoded);
            continue;
        }
        Log::Warning(name_ + ": key " + Quoted(*key) + " holds " + Shown(*stored) +
                     ", which is no value of this store; reads give the default");
        damaged_.emplace(std::move(*key), std::move(*stored));
    }

    // A storage with entries but no marker held a save whose marker alone was removed (by hand,
    // or by the browser clearing items one by one): the entries are in this layout, so they are
    // kept as this store's and the marker is written again.
    if (!marker) {
        try {
            storage_->Set(kMarkerItem, kMarker);
        } catch (const StoreError& error) {
            Fail("write its marker " + Quoted(kMarkerItem), error);
        }
    }
}

void BrowserStore::Fail(const std::string& action, const StoreError& error) const {
    throw StoreError(name_ + ": cannot " + action + " (" + error.what() + ")");
}

template <typename T>
void BrowserStore::Put(std::string_view key, const T& value) {
    if (const T* held = entries_.Find<T>(key); held && SameValue(*held, value)) return;
    if (const auto damaged = damaged_.find(key); damaged != damaged_.end())
        KeepDamagedCopy("overwriting key " + Quoted(key) + ", which held " +
                        Shown(damaged->second));
    try {
        storage_->Set(ItemName(key), Encode(value));
    } catch (const StoreError& error) {
        Fail("set key " + Quoted(key), error);
    }
    Remember(entries_, key, value);
    Overwrote(key);
}

void BrowserStore::Overwrote(std::string_view key) {
    if (const auto damaged = damaged_.find(key); damaged != damaged_.end()) damaged_.erase(damaged);
}

bool BrowserStore::HasKey(std::string_view key) const {
    return entries_.HasKey(key) || damaged_.find(key) != damaged_.end();
}

int32_t BrowserStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return entries_.GetInt(key, defaultValue);
}

float BrowserStore::GetFloat(std::string_view key, float defaultValue) const {
    return entries_.GetFloat(key, defaultValue);
}

std::string BrowserStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return entries_.GetString(key, defaultValue);
}

void BrowserStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

void BrowserStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void BrowserStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void BrowserStore::DeleteKey(std::string_view key) {
    const auto damaged = damaged_.find(key);
    if (damaged != damaged_.end()) {
        KeepDamagedCopy("deleting key " + Quoted(key) + ", which held " + Shown(damaged->second));
    } else if (!entries_.HasKey(key)) {
        return;
    }
    try {
        storage_->Remove(ItemName(key));
    } catch (const StoreError& error) {
        Fail("delete key " + Quoted(key), error);
    }
    entries_.DeleteKey(key);
    Overwrote(key);
}

std::vector<StoreEntry> BrowserStore::Entries() const {
    return entries_.Entries();
}

void BrowserStore::DeleteAll() {
    if (!damaged_.empty() || !undecodable_.empty()) KeepDamagedCopy("deleting every entry");
    try {
        // One item at a time, so that memory stays what is stored when one is refused.
        for (const StoreEntry& entry : entries_.Entries()) {
            storage_->Remove(ItemName(entry.key));
            entries_.DeleteKey(entry.key);
        }
        for (auto it = damaged_.begin(); it != damaged_.end();) {
            storage_->Remove(ItemName(it->first));
            it = damaged_.erase(it);
        }
        for (auto it = undecodable_.begin(); it != undecodable_.end();) {
            storage_->Remove(it->first);
            it = undecodable_.erase(it);
        }
    } catch (const StoreError& error) {
        Fail("delete every entry", error);
    }
}

void BrowserStore::KeepDamagedCopy(const std::string& why) {
    if (!damagedCopy_.empty()) return;
    const std::vector<std::string> items = storage_->Keys();
    std::string copy;
    for (int n = 1; copy.empty(); ++n) {
        copy = std::string(kDamagedPrefix) + std::to_string(n) + "/";
        for (const std::string& item : items) {
            if (std::string_view(item).starts_with(copy)) {
                copy.clear();
                break;
            }
        }
    }
    // The items as the storage holds them, not as this store would write them again.
    std::vector<std::string> copied;
    try {
        for (const std::string& item : items) {
            const std::string_view name = item;
            if (name != kMarkerItem && !name.starts_with(kEntryPrefix)) continue;
            const std::optional<std::string> stored = storage_->Get(item);
            if (!stored) continue;
            copied.push_back(copy + item);
            storage_->Set(copied.back(), *stored);
        }
    } catch (const StoreError& error) {
        // Half a copy would pass for a whole one.
        for (const std::string& item : copied) {
            try {
                storage_->Remove(item);
            } catch (const StoreError&) {
            }
        }
        Fail("keep a copy of the save under " + Quoted(copy) + " before " + why, error);
    }
    damagedCopy_ = copy;
    Log::Warning(name_ + ": before " + why + ", the save as it was is kept under " + Quoted(copy) +
                 " (a damaged copy)");
}

std::unique_ptr<KeyValueStore> OpenBrowserStore(std::unique_ptr<WebStorage> storage,
                                                std::string name) {
    return std::make_unique<BrowserStore>(std::move(storage), std::move(name));
}

}  // namespace engine
