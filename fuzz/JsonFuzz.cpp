// The JSON reader on any bytes: it parses or refuses with a message and a line, and every value
// it keeps can be walked, looked up and written back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/JsonDocument.h"

namespace {
// Touches every value; the reader keeps nesting within JsonDocument::kMaxNesting.
size_t Walk(const engine::Json& v) {
    size_t n = 1 + v.str().size() + static_cast<size_t>(v.line() > 0);
    if (v.is_array())
        for (const engine::Json& e : v) n += Walk(e);
    if (v.is_object())
        for (const auto& [key, value] : v.items()) n += key.size() + Walk(value) + v.contains(key);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::JsonDocument::Parse(text);
    if (!doc->ok()) {
        if (doc->error().empty() || doc->errorLine() < 0) __builtin_trap();
        return 0;
    }
    Walk(doc->root());
    // What is written back reads back as the same text.
    const std::string dumped = doc->root().dump();
    auto again = engine::JsonDocument::Parse(dumped);
    if (!again->ok() || again->root().dump() != dumped) __builtin_trap();
    doc->LineOf("/0/a~1b/1");
    return 0;
}
