// 64-bit FNV-1a: the hash the app keys its shader cache and its replays' content digests with.
// Stable across runs and builds, so what it keys can be stored.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr uint64_t kFnv1aBasis = 0xcbf29ce484222325ull;

// FNV-1a over `bytes`, continuing from `h` (the hash so far; the basis to start one).
[[nodiscard]] constexpr uint64_t Fnv1a(std::string_view bytes, uint64_t h = kFnv1aBasis) {
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace engine
