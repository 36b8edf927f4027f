// A rendered frame read back from the GPU: RGBA pixels, top row first (as image files store
// them), with sampling helpers for tests and a PNG writer for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class FrameImage {
public:
    FrameImage() = default;
    FrameImage(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * height * 4) {}
    // Every pixel `fill`.
    FrameImage(int width, int height, Rgba fill);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool empty() const { return pixels_.empty(); }
    uint8_t* data() { return pixels_.data(); }
    [[nodiscard]] const uint8_t* data() const { return pixels_.data(); }

    // The pixel at x (from the left) and y (from the TOP); outside the image reads as zero.
    [[nodiscard]] Rgba At(int x, int y) const;
    // The same with y from the bottom, as screen points (and RectTransform corners) are.
    [[nodiscard]] Rgba AtScreen(int x, int yFromBottom) const {
        return At(x, height_ - 1 - yFromBottom);
    }

    // Reads the currently bound framebuffer's colour (its bottom-left width x height pixels).
    [[nodiscard]] static FrameImage ReadFramebuffer(int width, int height);
    // Writes a PNG; false (with nothing written or a partial file) when the file can't be written,
    // with the system's reason in *reason when given.
    [[nodiscard]] bool WritePng(const std::string& path, std::string* reason = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace app
