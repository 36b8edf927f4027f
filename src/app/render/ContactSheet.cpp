/*
 * Shrinks pictures to thumbnails and lays them out with labels on one page. Add scales each
 * picture at once and keeps only the thumbnail, so the full picture isn't held; Compose then sizes
 * the page from the cell count, copies the thumbnails in and draws each label in the strip below.
 * Scaling and text both average by area: a pixel takes each source pixel or atlas texel by the
 * share it covers. Cells run left to right, then down, in the order they were added.
 */
#include "app/render/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/render/FontAtlas.h"

namespace app {

namespace {

// For each destination index along one axis, the source indices it covers and their shares.
struct Tap {
    int source;
    // The weights for one destination index add up to 1, apart from rounding, so brightness is
    // kept.
    float weight;
};

// From 5 to 2 the scale is 2.5: index 0 covers 0 to 2.5 and takes sources 0, 1 and 2 with weights
// 0.4, 0.4 and 0.2. When enlarging, an index may lie inside one source, which then gets weight 1.
// The target size must be above 0.
std::vector<std::vector<Tap>> BoxTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int d = 0; d < to; ++d) {
        const double begin = d * scale, end = (d + 1) * scale;
        const int first = static_cast<int>(std::floor(begin));
        // The end is exclusive: an end of exactly 5 stops at source 4. The minimum keeps a
        // rounding error in the scale from reaching past the last source.
        const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
        for (int s = first; s <= last; ++s) {
            const double share = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            if (share > 0) taps[size_t(d)].push_back({s, static_cast<float>(share / scale)});
        }
    }
    return taps;
}

}  // namespace

ContactSheet::ContactSheet(const FontAtlas& font, Layout layout) : font_(font), layout_(layout) {
    // At least 1 each, because the thumbnail sizes serve as upper bounds of clamps that start at
    // 1.
    layout_.columns = std::max(1, layout_.columns);
    layout_.thumbWidth = std::max(1, layout_.thumbWidth);
    layout_.thumbHeight = std::max(1, layout_.thumbHeight);
}

FrameImage ContactSheet::BoxFilter(const FrameImage& image, int width, int height) {
    if (image.empty() || width <= 0 || height <= 0) return {};
    const auto across = BoxTaps(image.width(), width);
    const auto down = BoxTaps(image.height(), height);
    // Rows first, into floats, then columns.
    std::vector<float> rows(size_t(image.height()) * width * 4, 0.0f);
    // This pass keeps fractions so that rounding happens once, at the end. Rows 0, 1 and 0, 0
    // shrunk to one pixel give 0.5 and 0, then 0.25, which rounds to 0; rounding in between would
    // give 1.
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = image.data() + size_t(y) * image.width() * 4;
        float* out = &rows[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x)
            for (const Tap& t : across[size_t(x)])
                for (int k = 0; k < 4; ++k)
                    out[x * 4 + k] += t.weight * static_cast<float>(in[t.source * 4 + k]);
    }
    FrameImage result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 4; ++k) {
                float sum = 0;
                for (const Tap& t : down[size_t(y)])
                    sum += t.weight * rows[(size_t(t.source) * width + x) * 4 + k];
                result.data()[(size_t(y) * width + x) * 4 + k] =
                    static_cast<uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
            }
    return result;
}

void ContactSheet::Add(const FrameImage& image, const std::string& label) {
    // A picture over the limit is only counted, neither scaled nor stored.
    if (count() >= layout_.maxPictures) {
        ++leftOut_;
        return;
    }
    Cell cell;
    cell.label = label;
    // An empty picture still gets its cell and label, so the later ones keep their places.
    if (!image.empty()) {
        // The smaller ratio makes both sides fit: 1000 x 500 into 200 x 200 takes 0.2, not 0.4,
        // and becomes 200 x 100. Small pictures are enlarged the same way.
        const float scale = std::min(static_cast<float>(layout_.thumbWidth) / image.width(),
                                     static_cast<float>(layout_.thumbHeight) / image.height());
        // The lower bound keeps a very thin picture visible: a side that rounds to 0 becomes 1
        // pixel.
        const int w =
            std::clamp(static_cast<int>(std::lround(image.width() * scale)), 1, layout_.thumbWidth);
        const int h = std::clamp(static_cast<int>(std::lround(image.height() * scale)), 1,
                                 layout_.thumbHeight);
        cell.thumbnail = BoxFilter(image, w, h);
    }
    cells_.push_back(std::move(cell));
}

int ContactSheet::columns() const {
    // Fewer pictures than columns make a narrower page, not empty cells.
    return std::min(count(), layout_.columns);
}

int ContactSheet::rows() const {
    const int c = columns();
    // Division rounded up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
    return c == 0 ? 0 : (count() + c - 1) / c;
}

int ContactSheet::CellX(int index) const {
    // At least 1, so that asking for a position on an empty sheet doesn't divide by zero.
    const int c = std::max(1, columns());
    // With 3 columns, a width of 100 and a gap of 10, index 4 is in column 1 and starts at 10 +
    // 110 = 120.
    return layout_.gap + (index % c) * (layout_.thumbWidth + layout_.gap);
}

int ContactSheet::CellY(int index) const {
    const int c = std::max(1, columns());
    return layout_.gap + (index / c) * (layout_.thumbHeight + layout_.labelHeight + layout_.gap);
}

FrameImage ContactSheet::Compose() const {
    if (cells_.empty()) return {};
    // One gap follows each column and one more comes before the first: 3 columns of 100 with gaps
    // of 10 make 340.
    const int width = columns() * (layout_.thumbWidth + layout_.gap) + layout_.gap;
    const int height =
        rows() * (layout_.thumbHeight + layout_.labelHeight + layout_.gap) + layout_.gap;
    FrameImage page(width, height, kBackground);
    for (int i = 0; i < count(); ++i) {
        const Cell& cell = cells_[size_t(i)];
        const int x = CellX(i), y = CellY(i);
        const FrameImage& t = cell.thumbnail;
        // Centred in its cell: a picture of another shape leaves a dark margin.
        const int ox = x + (layout_.thumbWidth - t.width()) / 2;
        const int oy = y + (layout_.thumbHeight - t.height()) / 2;
        // Rows are copied without clipping, which relies on Add never making a thumbnail larger
        // than its cell.
        for (int row = 0; row < t.height(); ++row)
            std::copy_n(t.data() + size_t(row) * t.width() * 4, size_t(t.width()) * 4,
                        page.data() + (size_t(oy + row) * width + ox) * 4);
        DrawLabel(page, cell.label, x, y + layout_.thumbHeight);
    }
    return page;
}

void ContactSheet::DrawLabel(FrameImage& page, const std::string& label, int x, int y) const {
    if (label.empty()) return;
    // Shrunk until the widest line fits the cell and the lines fit the strip.
    float size = layout_.labelSize;
    // Width is fitted first, then height at the size that leaves. Either step can only shrink the
    // text, so a short label stays at the layout's size.
    const engine::Vector2 measured = font_.Measure(label, size);
    const float room = static_cast<float>(layout_.thumbWidth - 4);
    if (measured.x > room) size *= room / measured.x;
    // The number of lines, from the height at the unshrunk size. Two lines of 12 in a strip of 20
    // need 24 but have 18, so the size is multiplied by 0.75.
    const float lines = measured.y / font_.LineHeight(layout_.labelSize);
    if (lines * font_.LineHeight(size) > layout_.labelHeight - 2)
        size *= (layout_.labelHeight - 2) / (lines * font_.LineHeight(size));
    // Measured again, since centring needs the block at its final size.
    const engine::Vector2 block = font_.Measure(label, size);
    std::vector<GlyphQuad> quads;
    font_.Layout(label, size, 0.5f, quads);
    // The block's top-left corner on the page; quads are y up from it.
    const float left = static_cast<float>(x) + (layout_.thumbWidth - block.x) / 2;
    const float top = static_cast<float>(y) + (layout_.labelHeight - block.y) / 2;
    const int aw = font_.width(), ah = font_.height();
    const std::vector<uint8_t>& atlas = font_.pixels();
    for (const GlyphQuad& q : quads) {
        const float qx0 = left + q.x0, qx1 = left + q.x1;
        // The sign turns y up into y down: with top at 100, a quad from -20 to -5 covers page rows
        // 105 to 120.
        const float qy0 = top - q.y1, qy1 = top - q.y0;  // top and bottom on the page
        // A quad without area draws nothing and would divide by zero below.
        if (qx1 <= qx0 || qy1 <= qy0) continue;
        // Atlas texels per page pixel along each axis.
        const float tu = (q.u1 - q.u0) * aw / (qx1 - qx0);
        // Texture v is taken from v1 at the quad's top edge to v0 at its bottom, to match the
        // flipped y.
        const float tv = (q.v0 - q.v1) * ah / (qy1 - qy0);
        for (int py = static_cast<int>(std::floor(qy0)); py < std::ceil(qy1); ++py)
            for (int px = static_cast<int>(std::floor(qx0)); px < std::ceil(qx1); ++px) {
                if (px < 0 || py < 0 || px >= page.width() || py >= page.height()) continue;
                // The part of the pixel inside the quad, and the atlas texels under it.
                const float a0 = std::max<float>(px, qx0), a1 = std::min<float>(px + 1, qx1);
                const float b0 = std::max<float>(py, qy0), b1 = std::min<float>(py + 1, qy1);
                if (a1 <= a0 || b1 <= b0) continue;
                const float u0 = q.u0 * aw + (a0 - qx0) * tu, u1 = q.u0 * aw + (a1 - qx0) * tu;
                const float v0 = q.v1 * ah + (b0 - qy0) * tv, v1 = q.v1 * ah + (b1 - qy0) * tv;
                // The range is clamped to the atlas and holds at least one texel, so the average
                // below never divides by zero.
                const int s0 = std::clamp(static_cast<int>(std::floor(u0)), 0, aw - 1);
                const int s1 = std::clamp(static_cast<int>(std::ceil(u1)), s0 + 1, aw);
                const int t0 = std::clamp(static_cast<int>(std::floor(v0)), 0, ah - 1);
                const int t1 = std::clamp(static_cast<int>(std::ceil(v1)), t0 + 1, ah);
                int sum = 0;
                for (int t = t0; t < t1; ++t)
                    for (int s = s0; s < s1; ++s) sum += atlas[size_t(t) * aw + s];
                // The mean atlas value as 0..1, times the part of the pixel the quad covers: solid
                // ink over half a pixel gives 0.5.
                const float coverage = static_cast<float>(sum) / (255.0f * (s1 - s0) * (t1 - t0)) *
                                       (a1 - a0) * (b1 - b0);
                uint8_t* p = page.data() + (size_t(py) * page.width() + px) * 4;
                const uint8_t ink[3] = {kLabelColor.r, kLabelColor.g, kLabelColor.b};
                // Moves each colour towards the ink by the coverage: 40 towards 240 at 0.5 gives
                // 140. The alpha byte is left as it was.
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>(std::lround(p[k] + (ink[k] - p[k]) * coverage));
            }
    }
}

bool ContactSheet::Write(const std::string& path, std::string* reason) const {
    // Caught before composing, as an empty sheet has no page to write. The reason is optional
    // here.
    if (cells_.empty()) {
        if (reason) *reason = "the contact sheet has no picture";
        return false;
    }
    return Compose().WritePng(path, reason);
}

}  // namespace app
