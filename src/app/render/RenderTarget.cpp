/*
 * Owns one framebuffer with a colour and a depth renderbuffer, and reads its picture back as a
 * FrameImage. The three GL names live as long as the object, while their storage is replaced on a
 * resize. Every call that touches GL, the destructor included, needs the context to be current.
 */
#include "app/render/RenderTarget.h"

#include <stdexcept>

#include "app/render/Gl.h"

namespace app {

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    Allocate();
}

RenderTarget::~RenderTarget() {
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
}

// Serves both the constructor and Resize: new storage replaces the old under the same name. It
// leaves this framebuffer bound.
void RenderTarget::Allocate() {
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("offscreen framebuffer is incomplete");
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::Resize(int width, int height) {
    // An unchanged size returns early, which keeps the contents and the current binding.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Allocate();
}

FrameImage RenderTarget::Read() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return FrameImage::ReadFramebuffer(width_, height_);
}

}  // namespace app
