// The digest a replay is tied to: a 64-bit FNV-1a hash over every file of a content folder, taken
// in the order of their paths relative to the folder ('/'-separated, sorted bytewise), each as its
// path, a 0 byte, its size as 8 little-endian bytes and its bytes. A byte changed, a file added,
// removed or renamed changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// 64-bit FNV-1a over `bytes`, continuing from `h` (the hash so far; the basis to start one).
inline constexpr uint64_t kFnv1aBasis = 0xcbf29ce484222325ull;
[[nodiscard]] constexpr uint64_t Fnv1a(std::string_view bytes, uint64_t h = kFnv1aBasis) {
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Nothing, with `error` set ("cannot read FILE: reason"), when the folder or a file can't be read.
[[nodiscard]] std::optional<uint64_t> ContentDigest(const std::string& folder, std::string* error);

}  // namespace app
