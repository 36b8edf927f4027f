// Reading a replay of any bytes: it reads whole or is refused with the line that is wrong; what
// reads is written back in the writer's form (equal steps in a row merged), which reads again
// and is written back the same, byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/ReplayFile.h"

namespace {
std::string Written(const app::Replay& replay) {
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    if (!out) std::abort();
    app::WriteReplay(out, replay);
    std::fclose(out);
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ReplayReadResult read = app::ReadReplay(text);
    if (!read.replay) {
        if (!read.error.starts_with("line ")) __builtin_trap();
        return 0;
    }
    const std::string once = Written(*read.replay);
    const app::ReplayReadResult again = app::ReadReplay(once);
    if (!again.replay || again.replay->frames != read.replay->frames ||
        !(again.replay->header == read.replay->header) || Written(*again.replay) != once)
        __builtin_trap();
    return 0;
}
