/*
 * Lists a folder's regular files, sorts their relative paths and folds names, sizes and contents
 * into one running hash. Each hash call takes the previous result as its start, so the order of
 * the calls is part of the digest, and changing it would orphan existing replays.
 */
#include "app/replay/ContentDigest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Hash.h"

namespace app {

std::optional<uint64_t> ContentDigest(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    const auto fail = [&](const std::string& what) -> std::optional<uint64_t> {
        if (error) *error = what;
        return std::nullopt;
    };
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) return fail("cannot read the content folder " + folder + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) return fail("cannot read the content folder " + folder + ": " + ec.message());
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    // A failed increment turns the iterator into the end one, which leaves the loop, so its error
    // is caught here.
    if (ec) return fail("cannot read the content folder " + folder + ": " + ec.message());
    // Directory order is unspecified and differs between systems; sorting makes equal folders give
    // equal digests.
    std::sort(files.begin(), files.end());
    uint64_t digest = engine::kFnv1aBasis;
    std::vector<char> bytes;
    for (const std::string& file : files) {
        const fs::path path = fs::path(folder) / file;
        std::ifstream in(path, std::ios::binary);
        if (!in) return fail("cannot read " + path.string() + ": " + std::strerror(errno));
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return fail("cannot read " + path.string() + ": read error");
        digest = engine::Fnv1a(file, digest);
        // The explicit length 1 makes the literal's terminator the data. It ends the name, so file
        // "a" holding "bc" isn't hashed like "ab" holding "c".
        digest = engine::Fnv1a(std::string_view("", 1), digest);
        // Eight bytes wherever size_t is narrower (the browser build's is 32 bits).
        const uint64_t length = bytes.size();
        char size[8];
        for (int i = 0; i < 8; ++i) size[i] = static_cast<char>((length >> (8 * i)) & 0xff);
        digest = engine::Fnv1a(std::string_view(size, sizeof size), digest);
        digest = engine::Fnv1a(std::string_view(bytes.data(), bytes.size()), digest);
    }
    return digest;
}

}  // namespace app
