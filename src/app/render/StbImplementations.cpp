// The one place the single-header libraries (PNG writing, TrueType rasterising) are compiled,
// and where the PNG encoding is chosen. Screenshots are written while a run plays, so PNGs are
// made for speed: deflated by zlib at its fastest level (stb's own deflate takes several times
// longer for a frame; stb's compression level only reaches the deflate, which ignores it), and
// every row given the Sub filter rather than stb trying all five on each row.
#include <cstdlib>

// The browser build has no zlib: stb's own deflate writes its (rare) PNGs there.
#if __has_include(<zlib.h>)
#include <zlib.h>

namespace {
unsigned char* DeflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
}  // namespace

#define STBIW_ZLIB_COMPRESS DeflateFast
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {
// stb reads its filter from a global at every write; it is set once, before main, for every PNG.
[[maybe_unused]] const int kPngFilter = stbi_write_force_png_filter = 1;
}  // namespace
