// One whole frame of `pupline autoplay`: the bot's finger, the engine's step with the game, and
// the event reports, set up through the app's session code as the command does (the content
// loaded, an in-memory save, reports printed to /dev/null). The argument is how many times longer
// than the authored levels the played levels are: their track pieces and gate rows repeated
// (written into a copy of the content in a temporary folder), so the frame's growth with the
// length of a level shows. Counters: the heap allocations a frame makes (on average; a frame that
// reports an event formats its line), and the share of quiet frames that allocate at all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "LongerLevels.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/session/GameSession.h"
#include "engine/core/Asset.h"
#include "engine/core/Screen.h"
#include "game/framework/DataBank.h"

namespace {

// The autoplay frames of the content in `content`, measured; lines printed to `out`.
void PlayFrames(benchmark::State& state, const std::string& content, std::FILE* out) {
    // Each run loads its own content into the global library, as the command does, into a data
    // bank holding nothing from the run before.
    game::DataBank::ClearAllStoresForTests();
    engine::AssetLibrary::Global().Clear();
    auto session = app::GameSession::Load(content);
    if (!session || !session->OpenSave("", "bench")) {
        state.SkipWithError("the content did not load");
        return;
    }
    engine::Screen::SetSize(540, 960);
    app::AutoplayEvents events(out);
    app::AutoplaySettings settings;
    settings.levels = 1 << 30;
    settings.levelSeconds = 3600;
    app::Autoplay run(session->engine(), events, settings);
    run.StartLevel();
    // Quiet frames: no event reported in them or the frame before (a gate taken or a stage
    // reached sets up a new dog model, bound on the next frame), not a level's first.
    uint64_t allocations = 0, quietFrames = 0, quietAllocating = 0;
    int lastTotal = events.total();
    bool quiet = false;
    for (auto _ : state) {
        if (!run.LevelPlaying()) {
            state.PauseTiming();
            run.FinishLevel();
            run.StartLevel();
            lastTotal = events.total();
            quiet = false;
            state.ResumeTiming();
        }
        bench_support::CountAllocations counter;
        run.PlayFrame();
        const uint64_t made = counter.count();
        allocations += made;
        const bool reported = events.total() != lastTotal;
        if (quiet && !reported) {
            ++quietFrames;
            if (made > 0) ++quietAllocating;
        }
        quiet = !reported;
        lastTotal = events.total();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
    state.counters["quiet_frames_allocating"] = benchmark::Counter(
        quietFrames > 0 ? static_cast<double>(quietAllocating) / static_cast<double>(quietFrames)
                        : 0);
}

void BM_AutoplayFrame(benchmark::State& state) {
    const std::string content = bench::ContentWithLevelsTimes(static_cast<int>(state.range(0)));
    std::FILE* out = std::fopen("/dev/null", "w");
    PlayFrames(state, content, out);
    engine::AssetLibrary::Global().Clear();
    std::fclose(out);
}
BENCHMARK(BM_AutoplayFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
