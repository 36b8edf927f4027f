// The page's window.localStorage as a web storage, through JavaScript. Texts cross as UTF-8: the
// browser store writes only printable ASCII, so they come back byte for byte. Strings handed from
// JavaScript are malloc'd UTF-8 (null when absent) and freed here.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Text.h"
#include "engine/store/WebStorage.h"

// clang-format off
// Null when the storage can be used, otherwise why not. Reaching window.localStorage itself
// throws when site data is disabled.
EM_JS(char*, pupline_storage_unavailable, (), {
    var why;
    try {
        if (window.localStorage) return 0;
        why = "window.localStorage is missing";
    } catch (e) {
        why = String(e && e.name ? e.name + ": " + e.message : e);
    }
    return allocateUTF8(why);
});

EM_JS(char*, pupline_storage_get, (const char* key, int keySize), {
    var value = window.localStorage.getItem(UTF8ToString(key, keySize));
    if (value === null) return 0;
    return allocateUTF8(value);
});

// Null when stored, otherwise the browser's reason (QuotaExceededError when full).
EM_JS(char*, pupline_storage_set, (const char* key, int keySize, const char* value, int valueSize), {
    var why;
    try {
        window.localStorage.setItem(UTF8ToString(key, keySize), UTF8ToString(value, valueSize));
        return 0;
    } catch (e) {
        why = String(e && e.name ? e.name + ": " + e.message : e);
    }
    return allocateUTF8(why);
});

EM_JS(char*, pupline_storage_remove, (const char* key, int keySize), {
    var why;
    try {
        window.localStorage.removeItem(UTF8ToString(key, keySize));
        return 0;
    } catch (e) {
        why = String(e && e.name ? e.name + ": " + e.message : e);
    }
    return allocateUTF8(why);
});

EM_JS(int, pupline_storage_length, (), {
    return window.localStorage.length;
});

EM_JS(char*, pupline_storage_key, (int index), {
    var key = window.localStorage.key(index);
    if (key === null) return 0;
    return allocateUTF8(key);
});
// clang-format on

namespace engine {
namespace {

struct Freer {
    void operator()(char* text) const { std::free(text); }
};
using JsText = std::unique_ptr<char, Freer>;

int SizeOf(std::string_view text) {
    return static_cast<int>(text.size());
}

class LocalStorage final : public WebStorage {
public:
    LocalStorage() {
        if (const JsText why{pupline_storage_unavailable()}) {
            throw StoreError("The browser's storage is unavailable (" + std::string(why.get()) +
                             "); allow this site to keep data to save the game");
        }
    }

    std::optional<std::string> Get(std::string_view key) const override {
        const JsText value{pupline_storage_get(key.data(), SizeOf(key))};
        if (!value) return std::nullopt;
        return std::string(value.get());
    }

    void Set(std::string_view key, std::string_view value) override {
        if (const JsText why{
                pupline_storage_set(key.data(), SizeOf(key), value.data(), SizeOf(value))}) {
            throw StoreError("the browser's storage refused item " + Quoted(key) + " (" +
                             why.get() + ")");
        }
    }

    void Remove(std::string_view key) override {
        if (const JsText why{pupline_storage_remove(key.data(), SizeOf(key))}) {
            throw StoreError("the browser's storage refused to remove item " + Quoted(key) + " (" +
                             why.get() + ")");
        }
    }

    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        const int count = pupline_storage_length();
        keys.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (const JsText key{pupline_storage_key(i)}) keys.emplace_back(key.get());
        }
        return keys;
    }
};

}  // namespace

std::unique_ptr<WebStorage> MakeLocalStorage() {
    return std::make_unique<LocalStorage>();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
