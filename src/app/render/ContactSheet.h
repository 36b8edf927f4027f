// A page of small pictures with a label under each, for looking over a whole autoplay run at
// once: every screenshot of the run, in the order taken, shrunk as it is taken (the big frames
// are not kept) and laid out in a grid on a dark background.
//
// Thumbnails are box-filtered (every source pixel counts, with its share of the thumbnail pixel
// it falls in), fitted into the cell keeping the picture's shape. Labels are drawn on the CPU
// from the font's atlas, light on the dark strip under the picture, a line per '\n', each line
// centred and the text shrunk until its widest line fits the cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/render/FrameImage.h"

namespace app {

class FontAtlas;

class ContactSheet {
public:
    struct Layout {
        int thumbWidth = 135;
        int thumbHeight = 240;
        int columns = 10;
        int labelHeight = 34;  // the strip under each picture
        int gap = 6;           // between cells and round the page
        float labelSize = 13;  // the font's pixel height, at most
        // Pictures past this many are left out (and counted): a run of a thousand levels would
        // otherwise hold gigabytes of thumbnails for a page nobody can take in.
        int maxPictures = 400;
    };

    // `font` must outlive the sheet.
    explicit ContactSheet(const FontAtlas& font) : ContactSheet(font, Layout{}) {}
    ContactSheet(const FontAtlas& font, Layout layout);

    // Shrinks `image` into the next cell with `label` under it. An empty image leaves an empty
    // (dark) cell with its label.
    void Add(const FrameImage& image, const std::string& label);

    [[nodiscard]] int count() const { return static_cast<int>(cells_.size()); }
    // Pictures added past Layout::maxPictures, not on the sheet.
    [[nodiscard]] int leftOut() const { return leftOut_; }
    [[nodiscard]] const Layout& layout() const { return layout_; }
    // The grid for the pictures added: as many columns as pictures up to Layout::columns, and
    // the rows they fill (0 by 0 for none).
    [[nodiscard]] int columns() const;
    [[nodiscard]] int rows() const;
    // The top-left pixel of cell `index`'s picture on the page (its label strip is just below).
    [[nodiscard]] int CellX(int index) const;
    [[nodiscard]] int CellY(int index) const;

    // The page as it stands (an empty image when nothing was added).
    [[nodiscard]] FrameImage Compose() const;
    // Writes the page as a PNG. False with the reason in *reason, and nothing written, when no
    // picture was added or the file can't be written.
    [[nodiscard]] bool Write(const std::string& path, std::string* reason = nullptr) const;

    // The page's background and the labels' colour.
    static constexpr Rgba kBackground{28, 30, 36, 255};
    static constexpr Rgba kLabelColor{235, 235, 235, 255};

    // `image` shrunk (or grown) to `width` x `height` by averaging the source area each pixel
    // covers.
    [[nodiscard]] static FrameImage BoxFilter(const FrameImage& image, int width, int height);

private:
    struct Cell {
        FrameImage thumbnail;
        std::string label;
    };
    void DrawLabel(FrameImage& page, const std::string& label, int x, int y) const;

    const FontAtlas& font_;
    Layout layout_;
    std::vector<Cell> cells_;
    int leftOut_ = 0;
};

}  // namespace app
