/*
 * Bakes a font's glyphs at one fixed size into a square coverage texture and turns UTF-8 text into
 * quads that sample it. Load fills the glyph table, the metrics and the pixels; measuring and
 * laying out afterwards only read them. Measure and Layout split text at '\n' in the same way and
 * take their advances from the same table, so a measured block matches the quads laid out in it.
 * Metrics stay at the bake size and are multiplied by size / kBakeSize on use.
 */
#include "app/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <stb_truetype.h>

namespace app {

namespace {
constexpr int kAtlasSize = 1024;
constexpr float kBakeSize = 64;  // pixel height glyphs are rasterised at
// Side of the solid block in texels. Sampling at its centre keeps 8 texels of solid colour on each
// side, so filtering does not mix in glyph edges.
constexpr int kWhiteBlock = 16;

// Printable ASCII, Latin-1, and the signs gate and price labels use.
struct Range {
    uint32_t first, count;
};
// Pairs of first code point and count: {32, 95} covers 32 to 126. The first range has to keep '?',
// since Load fails without it.
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x2190, 4}, {0x2212, 1},
                             {0x20AC, 1}, {0x2022, 1}, {0x2605, 2}};
}  // namespace

struct FontAtlas::Glyph {
    float x0, y0, x1, y1;  // at the bake size, y down from the baseline
    float u0, v0, u1, v1;
    float advance;
};

// `info` points into the bytes of `file`, so `file` must stay unchanged for as long as `info` is
// used.
struct FontAtlas::Font {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float ascent = 0, descent = 0, lineGap = 0;  // at the bake size
    std::unordered_map<uint32_t, Glyph> glyphs;
};

FontAtlas::FontAtlas() : font_(std::make_unique<Font>()) {}
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the font file");
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    Font& f = *atlas->font_;
    f.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty test has to come first, because finding the font offset already reads the header
    // bytes.
    if (f.file.empty() ||
        !stbtt_InitFont(&f.info, f.file.data(), stbtt_GetFontOffsetForIndex(f.file.data(), 0)))
        return fail("not a TrueType font");
    // This scale makes ascent minus descent equal kBakeSize. The descent is negative, as it lies
    // below the baseline.
    const float scale = stbtt_ScaleForPixelHeight(&f.info, kBakeSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    f.ascent = static_cast<float>(ascent) * scale;
    f.descent = static_cast<float>(descent) * scale;
    f.lineGap = static_cast<float>(gap) * scale;

    atlas->width_ = atlas->height_ = kAtlasSize;
    atlas->pixels_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    // A stride of 0 means tightly packed rows. The padding of 2 texels keeps neighbouring glyphs
    // from bleeding into each other when the texture is filtered.
    if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr))
        return fail("cannot start packing the atlas");
    for (const Range& r : kRanges) {
        std::vector<stbtt_packedchar> packed(r.count);
        stbtt_pack_range range{};
        // A positive size is measured from ascent to descent, as in stbtt_ScaleForPixelHeight, so
        // the glyph boxes and the metrics above share one scale.
        range.font_size = kBakeSize;
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = static_cast<int>(r.count);
        range.chardata_for_range = packed.data();
        stbtt_PackFontRanges(&pack, f.file.data(), 0, &range, 1);
        for (uint32_t i = 0; i < r.count; ++i) {
            const uint32_t cp = r.first + i;
            // Glyph index 0 means the font lacks the character. Leaving it out of the table makes
            // Find fall back to '?' instead of showing the font's missing-glyph box.
            if (cp > 32 && stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& p = packed[i];
            const float inv = 1.0f / kAtlasSize;
            // Offsets are relative to the pen on the baseline; texel positions become texture
            // coordinates, so texel 512 gives 0.5.
            f.glyphs[cp] = {p.xoff,     p.yoff,     p.xoff2,    p.yoff2,   p.x0 * inv,
                            p.y0 * inv, p.x1 * inv, p.y1 * inv, p.xadvance};
        }
    }
    stbtt_PackEnd(&pack);
    // Find dereferences the '?' entry without a check, so no atlas may be handed out without it.
    if (!f.glyphs.count('?')) return fail("the font has no '?' glyph");

    // The solid block goes in the bottom-right corner, which the packer (filling from the top)
    // leaves empty unless the glyphs outgrow the atlas.
    for (int y = kAtlasSize - kWhiteBlock; y < kAtlasSize; ++y)
        for (int x = kAtlasSize - kWhiteBlock; x < kAtlasSize; ++x)
            if (atlas->pixels_[size_t(y) * kAtlasSize + x] != 0)
                return fail("the glyphs do not fit the atlas");
    for (int y = kAtlasSize - kWhiteBlock; y < kAtlasSize; ++y)
        std::fill_n(atlas->pixels_.begin() + size_t(y) * kAtlasSize + (kAtlasSize - kWhiteBlock),
                    kWhiteBlock, 255);
    // (1024 - 8) / 1024 = 0.9921875, used for both axes because the atlas and the block are
    // square.
    const float centre = (kAtlasSize - kWhiteBlock / 2.0f) / kAtlasSize;
    atlas->whiteUv_ = {centre, centre};
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    auto it = font_->glyphs.find(codepoint);
    if (it == font_->glyphs.end()) it = font_->glyphs.find('?');
    return &it->second;
}

// Since ascent minus descent is kBakeSize, this comes to `size` plus the scaled line gap.
float FontAtlas::LineHeight(float size) const {
    return (font_->ascent - font_->descent + font_->lineGap) * size / kBakeSize;
}

// Sums pen advances, not the inked extents, and applies no kerning. NextCodepoint moves `i`, so
// the loop has no step of its own.
float FontAtlas::LineWidth(std::string_view line, float size) const {
    float w = 0;
    for (size_t i = 0; i < line.size();) w += Find(NextCodepoint(line, i))->advance;
    return w * size / kBakeSize;
}

// Empty text still counts as one line, and a trailing '\n' adds an empty one: "a\n" is two lines
// high.
engine::Vector2 FontAtlas::Measure(std::string_view utf8, float size) const {
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        // On the last line `end` is npos, and substr cuts the oversized length down to what
        // remains.
        widest = std::max(widest, LineWidth(utf8.substr(start, end - start), size));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {widest, static_cast<float>(lines) * LineHeight(size)};
}

// Quads are added after whatever `out` already holds, so one vector can collect several texts.
void FontAtlas::Layout(std::string_view utf8, float size, float alignX,
                       std::vector<GlyphQuad>& out) const {
    const float k = size / kBakeSize;
    const float blockWidth = Measure(utf8, size).x;
    const float lineHeight = LineHeight(size);
    // The block's top is y = 0 with y up, so the first baseline lies one ascent below it.
    float baseline = -font_->ascent * k;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        const std::string_view line = utf8.substr(start, end - start);
        // In a block 100 wide, a line of 60 starts at 0 for alignX 0, at 20 for 0.5 and at 40 for
        // 1.
        float x = (blockWidth - LineWidth(line, size)) * alignX;
        for (size_t i = 0; i < line.size();) {
            const Glyph& g = *Find(NextCodepoint(line, i));
            // Glyphs without width give no quad but still move the pen. Glyph y runs down and quad
            // y runs up, so y1 becomes the bottom edge and takes v1 with it.
            if (g.x1 > g.x0)
                out.push_back({x + g.x0 * k, baseline - g.y1 * k, x + g.x1 * k, baseline - g.y0 * k,
                               g.u0, g.v1, g.u1, g.v0});
            x += g.advance * k;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        baseline -= lineHeight;
    }
}

// `i` must be below s.size() on entry. It moves forward on each call, by a single byte for
// malformed input, so a caller's loop ends and decoding resumes at the next byte.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // `i + extra` is the index of the sequence's last byte; this also catches a sequence cut off
    // by the end of the text.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
    // giving 0x2, then 0x82, then 0x20AC.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cont = byte(i + k);
        if ((cont & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cont & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace app
