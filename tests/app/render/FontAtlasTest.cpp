// Text layout from the font atlas, and the UTF-8 decoding it reads labels with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/render/DefaultFontTest.h"
#include "app/render/FontAtlas.h"

namespace {

// Checks that measuring and laying out text agree with each other, and that UTF-8 is read one
// codepoint at a time. The layout tests only read the font_ they share through the base fixture,
// so their order doesn't matter. The decoding test is a plain TEST because it needs no font and so
// never skips.
class FontAtlasTest : public testing_support::DefaultFontTest {};

TEST_F(FontAtlasTest, MeasuresByWidestLineAndLineCount) {
    const engine::Vector2 one = font_->Measure("ab", 40);
    EXPECT_GT(one.x, 20);
    EXPECT_NEAR(one.y, font_->LineHeight(40), 1e-3f);
    EXPECT_NEAR(font_->Measure("ab", 80).x, one.x * 2, 0.5f);
    // The second line is the wider one, so a width taken from the first line or summed over both
    // would fail.
    const engine::Vector2 two = font_->Measure("ab\nabab", 40);
    EXPECT_NEAR(two.x, font_->Measure("abab", 40).x, 1e-3f);
    EXPECT_NEAR(two.y, 2 * font_->LineHeight(40), 1e-3f);
}

TEST_F(FontAtlasTest, AlignsEachLineInsideTheBlock) {
    struct Case {
        float alignX;
        float leftOfShortLine;  // as a fraction of the room the short line leaves
    };
    for (Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}}) {
        std::vector<app::GlyphQuad> quads;
        font_->Layout("WWWW\nW", 50, c.alignX, quads);
        // The newline makes no quad: four glyphs and one give five, which puts the short line's
        // glyph at index 4.
        ASSERT_EQ(quads.size(), 5u);
        const float room = font_->Measure("WWWW", 50).x - font_->Measure("W", 50).x;
        const float shift =
            quads[4].x0 - quads[0].x0;  // the short line's glyph against the long line's first
        EXPECT_NEAR(shift, room * c.leftOfShortLine, 1.0f) << "alignX " << c.alignX;
        EXPECT_LT(quads[4].y1, quads[0].y0 + 1) << "the second line goes below the first";
        EXPECT_LE(quads[0].y1, 0.5f) << "quads hang below the block's top";
    }
}

TEST_F(FontAtlasTest, GlyphsTheFontLacksShowAsQuestionMarks) {
    std::vector<app::GlyphQuad> missing, question;
    font_->Layout("\xF0\x9F\x90\xB6", 40, 0, missing);  // a dog face, not in the atlas
    font_->Layout("?", 40, 0, question);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].u0, question[0].u0);
    EXPECT_EQ(missing[0].v0, question[0].v0);
}

TEST_F(FontAtlasTest, WhiteBlockIsSolid) {
    const engine::Vector2 uv = font_->whiteUv();
    const int x = static_cast<int>(uv.x * font_->width()),
              y = static_cast<int>(uv.y * font_->height());
    EXPECT_EQ(font_->pixels()[size_t(y) * font_->width() + x], 255);
}

TEST(Utf8, DecodesCodepointsAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // Some literals are split because a hex escape swallows every hex digit after it, so \xB7
    // followed by 2 would read as one number. A bad lead byte uses up only itself: in E2 28 A1 the
    // '(' survives between two replacements.
    const Case cases[] = {
        {"x2", {'x', '2'}},
        {"\xC3\xB7"
         "2",
         {0xF7, '2'}},  // division sign
        {"\xE2\x82\xAC"
         "5",
         {0x20AC, '5'}},                          // euro sign
        {"\xF0\x9F\x90\xB6", {0x1F436}},          // four bytes
        {"\xC3", {0xFFFD}},                       // cut short
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // bad continuation
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // NextCodepoint moves i on itself, and must do so on malformed bytes too, or this loop
        // would never end.
        for (size_t i = 0; i < c.text.size();) got.push_back(app::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << "text of " << c.text.size() << " bytes";
    }
}

}  // namespace
