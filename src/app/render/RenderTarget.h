// An offscreen framebuffer (colour and depth renderbuffers) the headless path renders into.
#pragma once

#include "app/render/FrameImage.h"

namespace app {

class RenderTarget {
public:
    // Needs a current GL context. Throws std::runtime_error when the framebuffer is incomplete.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Binds it as the framebuffer that draws go to.
    void Bind() const;
    // Reallocates the buffers when the size differs (contents are lost).
    void Resize(int width, int height);
    // The current contents.
    [[nodiscard]] FrameImage Read() const;

private:
    void Allocate();
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
};

}  // namespace app
