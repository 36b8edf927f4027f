// A browser-like string storage: named text items, each write stored before it returns, as
// window.localStorage keeps them. The browser store keeps the save in one of these.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

class WebStorage {
public:
    virtual ~WebStorage() = default;

    // The item's text; nullopt when there is no such item.
    [[nodiscard]] virtual std::optional<std::string> Get(std::string_view key) const = 0;
    // Stores the item, replacing it. Throws StoreError saying why when the storage refuses it
    // (full, or disabled); the item is then what it was.
    virtual void Set(std::string_view key, std::string_view value) = 0;
    // Removing a missing item is harmless. Throws StoreError when the storage refuses.
    virtual void Remove(std::string_view key) = 0;
    // The names of every item, ours and others', in no particular order.
    [[nodiscard]] virtual std::vector<std::string> Keys() const = 0;
};

// window.localStorage of the page. Browser builds only (LocalStorage.cpp): native builds have no
// definition. Throws StoreError when the browser's storage is unavailable (e.g. cookies and site
// data disabled).
std::unique_ptr<WebStorage> MakeLocalStorage();

}  // namespace engine
