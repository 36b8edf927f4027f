// An OpenGL ES 3.0 context with no window and no display, through EGL's surfaceless platform
// (Mesa's software rasteriser on a machine without a GPU). Rendering goes into a RenderTarget.
#pragma once

#include <memory>
#include <string>

namespace app {

class HeadlessContext {
public:
    // Creates the context and makes it current on this thread. nullptr when the machine has no
    // surfaceless EGL or no ES 3.0; `error` (if given) then says why.
    [[nodiscard]] static std::unique_ptr<HeadlessContext> Create(std::string* error = nullptr);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    [[nodiscard]] std::string rendererName() const;

private:
    HeadlessContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace app
