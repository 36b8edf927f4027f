/*
 * Builds what headless drawing needs in dependency order, context, then renderer, then target,
 * stopping at the first that fails.
 */
#include "app/cli/HeadlessRendering.h"

#include <cstdio>
#include <string>

#include "app/session/SavePath.h"

namespace app {

bool Headless::StartRenderer(const char* command) {
    std::string error;
    context = HeadlessContext::Create(&error);
    // Tried only once a context exists; otherwise the error still holds the context's reason for
    // the message below.
    if (context) renderer = SceneRenderer::Create(&error, DefaultCacheFolder());
    if (!renderer) {
        std::fprintf(stderr, "pupline %s: cannot render headless: %s\n", command, error.c_str());
        return false;
    }
    return true;
}

bool Headless::Start(int width, int height, const char* command) {
    if (!StartRenderer(command)) return false;
    target = std::make_unique<RenderTarget>(width, height);
    return true;
}

}  // namespace app
