// The app tests' one headless GL context: every suite that draws or builds GL objects shares it,
// so none of them switches the current context under another's objects. The scene renderer on it
// is shared too: building one is the slow part of a render test.
#pragma once

#include <memory>
#include <string>

#include "app/render/HeadlessContext.h"
#include "app/render/SceneRenderer.h"

namespace testing_support {

// nullptr when the machine has no headless OpenGL ES 3.0; `error` then says why.
inline app::HeadlessContext* SharedGlContext(std::string* error = nullptr) {
    static std::string why;
    static const std::unique_ptr<app::HeadlessContext> context = app::HeadlessContext::Create(&why);
    if (error) *error = why;
    return context.get();
}

// nullptr, with `error` saying why, when there is no context or the renderer could not be built.
inline app::SceneRenderer* SharedSceneRenderer(std::string* error = nullptr) {
    static std::string why;
    static const std::unique_ptr<app::SceneRenderer> renderer =
        SharedGlContext(&why) ? app::SceneRenderer::Create(&why) : nullptr;
    if (error) *error = why;
    return renderer.get();
}

}  // namespace testing_support
