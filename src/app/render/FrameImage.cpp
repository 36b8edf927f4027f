/*
 * Fills, samples, captures and saves images held as tightly packed four-byte pixels. Pixel (x, y)
 * starts at byte (y * width + x) * 4, and the capture flips its rows so that sampling and the PNG
 * writer can both rely on that order.
 */
#include "app/render/FrameImage.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <stb_image_write.h>

#include "app/render/Gl.h"

namespace app {

FrameImage::FrameImage(int width, int height, Rgba fill) : FrameImage(width, height) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Rgba FrameImage::At(int x, int y) const {
    // Checked before the index is formed, since a negative coordinate would wrap to a huge offset.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

FrameImage FrameImage::ReadFramebuffer(int width, int height) {
    FrameImage image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    // GL's rows start at the bottom; files and At() start at the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends inwards. With a height of 5, rows 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = image.data() + size_t(y) * row;
        uint8_t* b = image.data() + size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

bool FrameImage::WritePng(const std::string& path, std::string* reason) const {
    if (empty()) {
        if (reason) *reason = "the image is empty";
        return false;
    }
    // Cleared first so that a failure without a system error does not report a stale one.
    errno = 0;
    if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0)
        return true;
    // The encoder opens and writes the file with stdio, which leaves the reason in errno.
    if (reason) *reason = errno ? std::system_category().message(errno) : "the PNG encoder failed";
    return false;
}

}  // namespace app
