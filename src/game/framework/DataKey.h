// DataKey: what the data bank's stores are keyed by. Either a name (compared by value) or an
// asset's identity (its engine handle, which is never reused by another object), for value
// assets that do not use their name as key. A key hashes its name once, when made, so a key
// kept by its asset finds its entries without hashing again (a hit still compares the names).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"

namespace game {

class DataKey {
public:
    DataKey() = default;
    // Implicit, so that keys can be written as text: DataProvider<int>::GetValue("PlayerValue").
    DataKey(std::string name) : name_(std::move(name)), hash_(std::hash<std::string>{}(name_)) {}
    DataKey(const char* name) : DataKey(std::string(name)) {}

    // The key of `asset` itself; `label` only names it in messages.
    static DataKey Identity(const engine::Object& asset) {
        DataKey key(asset.name);
        key.identity_ = asset.handle();
        key.hash_ = std::hash<unsigned long long>{}(
            (static_cast<unsigned long long>(key.identity_.index) << 32) ^
            key.identity_.generation);
        return key;
    }

    bool isIdentity() const noexcept { return identity_.index != 0; }
    // The name, or for an identity key the asset's name at the time the key was made.
    const std::string& name() const noexcept { return name_; }
    // For messages: "'PlayerValue'", or "asset 'PlayerValue' (by identity)".
    std::string Describe() const {
        return isIdentity() ? "asset '" + name_ + "' (by identity)" : "'" + name_ + "'";
    }

    friend bool operator==(const DataKey& a, const DataKey& b) noexcept {
        if (a.isIdentity() || b.isIdentity()) return a.identity_ == b.identity_;
        return a.hash_ == b.hash_ && a.name_ == b.name_;
    }

    struct Hash {
        size_t operator()(const DataKey& k) const noexcept { return k.hash_; }
    };

private:
    std::string name_;
    size_t hash_ = std::hash<std::string>{}(std::string());
    engine::Handle identity_{};
};

}  // namespace game
