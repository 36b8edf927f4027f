// The headless GL context, renderer and frame of the commands that take pictures without a
// window (autoplay, screenshot, replay). A command makes it before its game so that the renderer
// outlives the game, which ends first.
#pragma once

#include <memory>

#include "app/render/HeadlessContext.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"

namespace app {

struct Headless {
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<RenderTarget> target;

    // The context and the renderer; false, having told stderr why as `pupline COMMAND`, when
    // the machine can't render headless.
    bool StartRenderer(const char* command);
    // The renderer and a frame of width x height pixels.
    bool Start(int width, int height, const char* command);
};

}  // namespace app
