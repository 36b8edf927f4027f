// Frame cost of the renderer at 540 x 960 into an offscreen framebuffer, finished on the GPU
// (Mesa's software rasteriser on a machine without one): one frame of the game's first level two
// seconds into the race, under the kit's banner; the busiest frame a level has, the last dog
// stage coming in under the screen's flash; and one of the preview level (about a hundred
// meshes, world labels, particles, a trail and a HUD). Budget: under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchSession.h"
#include "app/render/Gl.h"
#include "app/render/HeadlessContext.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/session/GameSession.h"
#include "app/session/PreviewLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/Player.h"

namespace {

// A headless context and a renderer on it; false (the benchmark skipped) when there is none.
bool CreateRenderer(benchmark::State& state, std::unique_ptr<app::HeadlessContext>& context,
                    std::unique_ptr<app::SceneRenderer>& renderer) {
    std::string error;
    context = app::HeadlessContext::Create(&error);
    if (context) renderer = app::SceneRenderer::Create(&error);
    if (!renderer) state.SkipWithError(("no headless OpenGL ES 3.0: " + error).c_str());
    return renderer != nullptr;
}

// Renders the engine's scene each iteration and reports the renderer's counters.
void MeasureFrames(benchmark::State& state, app::SceneRenderer& renderer, engine::Engine& e) {
    // Each frame is finished on the GPU within its own measurement, so the time is the whole
    // frame's and the next one starts on an idle GPU (the first one did already).
    bench_support::MeasureWithAllocations(state, "allocs/frame", [&] {
        renderer.Render(e);
        glFinish();
    });
    const auto& stats = renderer.stats();
    state.counters["meshes"] = stats.meshes;
    state.counters["draws"] = stats.drawCalls;
    state.counters["world_quads"] = stats.worldQuads;
    state.counters["shadows"] = stats.shadows;
    state.counters["ui_quads"] = stats.uiQuads;
}

// Measures a frame of the game's first level, opened as autoplay opens it (so the kit's banner is
// drawn over the level), once `play` has taken the started race to the frame wanted.
template <typename Play>
void MeasureLevelFrame(benchmark::State& state, Play play) {
    std::unique_ptr<app::HeadlessContext> context;
    std::unique_ptr<app::SceneRenderer> renderer;
    if (!CreateRenderer(state, context, renderer)) return;
    app::RenderTarget target(540, 960);
    std::unique_ptr<app::GameSession> session = bench::OpenAutoplaySession(1);
    engine::Engine& e = session->engine();
    e.Boot(0);
    bench::StartRaceFromMenu(e, 1.0f / 60);
    play(e);
    target.Bind();
    renderer->Render(e);
    glFinish();
    MeasureFrames(state, *renderer, e);
    state.SetLabel(context->rendererName());
    bench::CloseAutoplaySession(session);
}

void RenderGameLevelFrame(benchmark::State& state) {
    MeasureLevelFrame(state, [](engine::Engine& e) {
        for (int i = 0; i < 120; ++i) e.Step(1.0f / 60);
    });
}
BENCHMARK(RenderGameLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dearest frames of a level, found by rendering every fifth frame of autoplay's first two
// levels: a dog stage reached, the flash of the gate that reached it over the whole screen and
// held there by the stage's slow motion, the new dog grown in. The last stage is the largest dog;
// these frames cost more than the start of the race, with the most gates ahead, and than the
// ending's coin burst.
void RenderStageChangeFrame(benchmark::State& state) {
    MeasureLevelFrame(state, [&state](engine::Engine& e) {
        for (int i = 0; i < 60; ++i) e.Step(1.0f / 60);
        // What an adding gate does, with a value that reaches the last stage.
        game::EvolutionUnitManager::Instance().UpdateEvolutionUnit(
            1000000, engine::Color{0.19f, 0.75f, 0.31f, 0.75f});
        game::Player::Instance()->SetObject(true);
        for (int i = 0; i < 45; ++i) e.Step(1.0f / 60);
        // Measuring renders without stepping, so this is the stage every measured frame shows.
        state.counters["stage"] = game::Player::Instance()->currentObjectIndex + 1;
    });
}
BENCHMARK(RenderStageChangeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void RenderPreviewFrame(benchmark::State& state) {
    std::unique_ptr<app::HeadlessContext> context;
    std::unique_ptr<app::SceneRenderer> renderer;
    if (!CreateRenderer(state, context, renderer)) return;
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    app::RenderTarget target(width, height);
    engine::Engine e;
    engine::Screen::SetSize(width, height);
    e.SetBuildList({{"preview", app::BuildPreviewLevel}});
    e.Boot(0);
    e.Step(1.0f / 60);
    target.Bind();
    renderer->Render(e);  // first frame sizes the buffers
    glFinish();

    MeasureFrames(state, *renderer, e);
    state.SetLabel(context->rendererName());
    e.Shutdown();
    engine::Screen::SetSize(540, 960);
}
BENCHMARK(RenderPreviewFrame)->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
