// A web storage in memory for the browser store's tests. Its items outlive the storage handed to
// a store, so that a second store can open them as a reloaded page would; it can be told to
// refuse writes as a full browser storage does.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/WebStorage.h"

namespace engine {

struct FakeWebStorageItems {
    std::map<std::string, std::string, std::less<>> items;
    // Sets that may still succeed; the others throw, as a full storage refuses them.
    size_t setsLeft = std::numeric_limits<size_t>::max();
    size_t sets = 0;
};

class FakeWebStorage final : public WebStorage {
public:
    explicit FakeWebStorage(std::shared_ptr<FakeWebStorageItems> items)
        : items_(std::move(items)) {}

    std::optional<std::string> Get(std::string_view key) const override {
        const auto it = items_->items.find(key);
        if (it == items_->items.end()) return std::nullopt;
        return it->second;
    }
    void Set(std::string_view key, std::string_view value) override {
        if (items_->setsLeft == 0) {
            throw StoreError("QuotaExceededError: the quota has been exceeded");
        }
        --items_->setsLeft;
        ++items_->sets;
        items_->items.insert_or_assign(std::string(key), std::string(value));
    }
    void Remove(std::string_view key) override {
        const auto it = items_->items.find(key);
        if (it != items_->items.end()) items_->items.erase(it);
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : items_->items) keys.push_back(key);
        return keys;
    }

private:
    std::shared_ptr<FakeWebStorageItems> items_;
};

inline std::unique_ptr<WebStorage> MakeFakeWebStorage(std::shared_ptr<FakeWebStorageItems> items) {
    return std::make_unique<FakeWebStorage>(std::move(items));
}

}  // namespace engine
