// The digest a replay is tied to: a 64-bit FNV-1a hash (engine/core/Hash.h) over every file of a
// content folder, taken in the order of their paths relative to the folder ('/'-separated, sorted
// bytewise), each as its path, a 0 byte, its size as 8 little-endian bytes and its bytes. A byte
// changed, a file added, removed or renamed changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Nothing, with `error` set ("cannot read FILE: reason"), when the folder or a file can't be read.
[[nodiscard]] std::optional<uint64_t> ContentDigest(const std::string& folder, std::string* error);

}  // namespace app
