// The contact sheet of a screenshot run: its grid, its thumbnails' pixels and their labels, drawn
// on the CPU (no GL context needed).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "app/render/ContactSheet.h"
#include "app/render/DefaultFontTest.h"
#include "app/render/FontAtlas.h"

namespace {

namespace fs = std::filesystem;
using app::ContactSheet;
using app::FrameImage;
using app::Rgba;

bool Same(Rgba a, Rgba b, int tolerance = 0) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class ContactSheetTest : public testing_support::DefaultFontTest {
protected:
    // A small sheet: 4 x 8 pictures, 3 columns.
    static ContactSheet::Layout Small() {
        return {.thumbWidth = 4, .thumbHeight = 8, .columns = 3, .labelHeight = 6, .gap = 2};
    }
    // Pixels of the label strip under cell `index` that differ from the background by more
    // than `by` on every channel (lighter).
    static int LightPixels(const FrameImage& page, const ContactSheet& sheet, int index, int by) {
        const ContactSheet::Layout& l = sheet.layout();
        int n = 0;
        for (int y = 0; y < l.labelHeight; ++y)
            for (int x = 0; x < l.thumbWidth; ++x) {
                const Rgba p =
                    page.At(sheet.CellX(index) + x, sheet.CellY(index) + l.thumbHeight + y);
                const Rgba bg = ContactSheet::kBackground;
                n += p.r > bg.r + by && p.g > bg.g + by && p.b > bg.b + by;
            }
        return n;
    }
};

TEST_F(ContactSheetTest, TheGridGrowsARowPerFullLineOfColumns) {
    struct Case {
        int pictures, columns, rows;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 3, 1}, Case{4, 3, 2}, Case{6, 3, 2},
                         Case{7, 3, 3}}) {
        SCOPED_TRACE(c.pictures);
        ContactSheet sheet(*font_, Small());
        for (int i = 0; i < c.pictures; ++i) sheet.Add(FrameImage(8, 16, {200, 0, 0, 255}), "");
        EXPECT_EQ(sheet.columns(), c.columns);
        EXPECT_EQ(sheet.rows(), c.rows);
        const FrameImage page = sheet.Compose();
        // Cells with a gap between them and round the page.
        EXPECT_EQ(page.width(), c.columns * (4 + 2) + 2);
        EXPECT_EQ(page.height(), c.rows * (8 + 6 + 2) + 2);
        // The last picture sits in its row and column.
        const int last = c.pictures - 1;
        EXPECT_EQ(sheet.CellX(last), 2 + (last % 3) * 6);
        EXPECT_EQ(sheet.CellY(last), 2 + (last / 3) * 16);
        EXPECT_TRUE(Same(page.At(sheet.CellX(last), sheet.CellY(last)), {200, 0, 0, 255}));
    }
}

TEST_F(ContactSheetTest, AThumbnailIsItsPictureAveragedDown) {
    // Left half red, right half blue, a white top row of 4 pixels over 16: each thumbnail pixel
    // averages a 2 x 2 block.
    FrameImage picture(8, 16, {255, 0, 0, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 4; x < 8; ++x) {
            uint8_t* p = picture.data() + (size_t(y) * 8 + x) * 4;
            p[0] = 0;
            p[2] = 255;
        }
    for (int x = 0; x < 8; ++x)
        for (int k = 0; k < 3; ++k) picture.data()[size_t(x) * 4 + k] = 255;
    ContactSheet sheet(*font_, Small());
    sheet.Add(FrameImage(8, 16, {0, 255, 0, 255}), "");
    sheet.Add(picture, "");
    const FrameImage page = sheet.Compose();
    const int x = sheet.CellX(1), y = sheet.CellY(1);
    EXPECT_TRUE(Same(page.At(x, y + 4), {255, 0, 0, 255}));
    EXPECT_TRUE(Same(page.At(x + 3, y + 4), {0, 0, 255, 255}));
    // Half white, half red: (255, 128, 128).
    EXPECT_TRUE(Same(page.At(x, y), {255, 128, 128, 255}, 1));
    // The first cell is untouched by the second's picture, the gap is background.
    EXPECT_TRUE(Same(page.At(sheet.CellX(0) + 3, sheet.CellY(0) + 7), {0, 255, 0, 255}));
    EXPECT_TRUE(Same(page.At(x - 1, y + 4), ContactSheet::kBackground));
}

TEST_F(ContactSheetTest, BoxFilterWeighsSourcePixelsByTheirShare) {
    // Three pixels into two: each output takes one whole and half of the middle one.
    FrameImage row(3, 1, {0, 0, 0, 255});
    row.data()[0] = 90;
    row.data()[4] = 30;
    const FrameImage two = ContactSheet::BoxFilter(row, 2, 1);
    ASSERT_EQ(two.width(), 2);
    EXPECT_EQ(two.At(0, 0).r, 70);  // (90 + 30 / 2) / 1.5
    EXPECT_EQ(two.At(1, 0).r, 10);  // (30 / 2 + 0) / 1.5
    EXPECT_EQ(two.At(1, 0).a, 255);
    EXPECT_TRUE(ContactSheet::BoxFilter(FrameImage(), 2, 2).empty());
}

TEST_F(ContactSheetTest, APictureOfAnotherShapeKeepsItsShapeCentred) {
    ContactSheet sheet(*font_, Small());
    sheet.Add(FrameImage(8, 8, {0, 0, 255, 255}), "");  // square: 4 x 4 in a 4 x 8 cell
    const FrameImage page = sheet.Compose();
    const int x = sheet.CellX(0), y = sheet.CellY(0);
    EXPECT_TRUE(Same(page.At(x + 1, y + 1), ContactSheet::kBackground));
    EXPECT_TRUE(Same(page.At(x + 1, y + 2), {0, 0, 255, 255}));
    EXPECT_TRUE(Same(page.At(x + 1, y + 5), {0, 0, 255, 255}));
    EXPECT_TRUE(Same(page.At(x + 1, y + 6), ContactSheet::kBackground));
}

TEST_F(ContactSheetTest, LabelsAreLightOnTheDarkStripUnderTheirPicture) {
    ContactSheet sheet(*font_);  // the run's own layout
    const FrameImage white(540, 960, {255, 255, 255, 255});
    sheet.Add(white, "sellkeep\nlevel 3");
    sheet.Add(white, "");
    sheet.Add(white, "a rather long moment name that must shrink\nlevel 1000");
    const FrameImage page = sheet.Compose();
    EXPECT_GT(LightPixels(page, sheet, 0, 120), 40) << "the label's strokes";
    EXPECT_EQ(LightPixels(page, sheet, 1, 20), 0) << "no label, nothing drawn";
    EXPECT_GT(LightPixels(page, sheet, 2, 60), 20);
    // Shrunk to fit: nothing spills into the gap beside the strip.
    const ContactSheet::Layout& l = sheet.layout();
    for (int y = 0; y < l.labelHeight; ++y) {
        const int row = sheet.CellY(2) + l.thumbHeight + y;
        EXPECT_TRUE(Same(page.At(sheet.CellX(2) - 1, row), ContactSheet::kBackground));
        EXPECT_TRUE(Same(page.At(sheet.CellX(2) + l.thumbWidth, row), ContactSheet::kBackground));
    }
}

TEST_F(ContactSheetTest, AnEmptySheetWritesNothingAndSaysSo) {
    const fs::path file =
        fs::path(::testing::TempDir()) / ("contact_empty_" + std::to_string(::getpid()) + ".png");
    fs::remove(file);
    ContactSheet sheet(*font_);
    EXPECT_TRUE(sheet.Compose().empty());
    EXPECT_EQ(sheet.rows(), 0);
    std::string reason;
    EXPECT_FALSE(sheet.Write(file.string(), &reason));
    EXPECT_EQ(reason, "the contact sheet has no picture");
    EXPECT_FALSE(fs::exists(file));

    sheet.Add(FrameImage(8, 16, {1, 2, 3, 255}), "x");
    ASSERT_TRUE(sheet.Write(file.string(), &reason)) << reason;
    EXPECT_GT(fs::file_size(file), 8u);
    fs::remove(file);
}

TEST_F(ContactSheetTest, PicturesPastTheLimitAreCountedNotKept) {
    ContactSheet::Layout layout = Small();
    layout.maxPictures = 4;
    ContactSheet sheet(*font_, layout);
    for (int i = 0; i < 6; ++i) sheet.Add(FrameImage(8, 16, {9, 9, 9, 255}), "");
    EXPECT_EQ(sheet.count(), 4);
    EXPECT_EQ(sheet.leftOut(), 2);
    EXPECT_EQ(sheet.rows(), 2);
}

}  // namespace
