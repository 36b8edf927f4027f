// A TrueType font rasterised once into a single-channel atlas (stb_truetype), and text laid out
// from it as textured quads. The atlas also holds a solid white block, so flat-coloured quads
// and text share one texture and one draw.
//
// Layout units: `size` is the font's pixel height (ascender to descender); quads come out in
// the same units, y up, relative to the top-left corner of the text block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace app {

struct GlyphQuad {
    float x0, y0, x1, y1;  // bottom-left and top-right corners
    float u0, v0, u1, v1;  // texture coordinates of the same corners
};

class FontAtlas {
public:
    // The font every label uses (DejaVu Sans Bold from fonts-dejavu-core).
    static constexpr const char* kDefaultFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Loads and rasterises the font; nullptr (with `error` set) when the file is missing or bad.
    [[nodiscard]] static std::unique_ptr<FontAtlas> Load(const std::string& path = kDefaultFont,
                                                         std::string* error = nullptr);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Coverage, one byte per texel, top row first.
    [[nodiscard]] const std::vector<uint8_t>& pixels() const { return pixels_; }
    // A texture coordinate inside the solid block.
    [[nodiscard]] engine::Vector2 whiteUv() const { return whiteUv_; }

    // Distance between baselines of consecutive lines.
    [[nodiscard]] float LineHeight(float size) const;
    // The size of the laid-out block: widest line by the number of lines times the line height.
    [[nodiscard]] engine::Vector2 Measure(std::string_view utf8, float size) const;
    // Appends the text's quads. `alignX` places each line inside the block: 0 left, 0.5 centred,
    // 1 right. Code points the font lacks show as '?'; '\n' starts a new line.
    void Layout(std::string_view utf8, float size, float alignX, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph;
    struct Font;
    FontAtlas();
    const Glyph* Find(uint32_t codepoint) const;
    float LineWidth(std::string_view line, float size) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    engine::Vector2 whiteUv_;
    std::unique_ptr<Font> font_;
};

// Decodes the next code point of UTF-8 text at `i` (advancing it); malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace app
