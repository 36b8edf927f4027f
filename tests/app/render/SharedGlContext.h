// The app tests' one headless GL context: every suite that draws or builds GL objects shares it,
// so none of them switches the current context under another's objects.
#pragma once

#include <memory>
#include <string>

#include "app/render/HeadlessContext.h"

namespace testing_support {

// nullptr when the machine has no headless OpenGL ES 3.0; `error` then says why.
inline app::HeadlessContext* SharedGlContext(std::string* error = nullptr) {
    static std::string why;
    static const std::unique_ptr<app::HeadlessContext> context = app::HeadlessContext::Create(&why);
    if (error) *error = why;
    return context.get();
}

}  // namespace testing_support
