// One whole frame of `pupline autoplay`: the bot's finger, the engine's step with the game, and
// the event reports, set up through the app's session code as the command does (the content
// loaded, an in-memory save, reports printed to /dev/null). The argument is how many times longer
// than the authored levels the played levels are: their track pieces and gate rows repeated
// (written into a copy of the content in a temporary folder), so the frame's growth with the
// length of a level shows. Counters: the heap allocations a frame makes on average, over every
// frame and over the steady frames (every frame but the few that build a level or move its flow
// on: the frame that loads a scene, sets a level's runner on its track, enters a state or reaches
// the track's end, and the app::SteadyFrames::kSettlingFrames after it, and the ending's frames
// from the walk to the ending point on), and the share of steady frames that allocate at all. A
// steady frame may take a gate, change the dog's stage and report events; its budget is no
// allocation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "BenchSession.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/KitEventAdapter.h"
#include "app/bot/SteadyFrames.h"
#include "app/session/GameSession.h"

namespace {

// The autoplay frames of `session`, measured; lines printed to `out`.
void PlayFrames(benchmark::State& state, app::GameSession& session, std::FILE* out) {
    app::AutoplayEvents events(out);
    app::AutoplaySettings settings;
    settings.levels = 1 << 30;
    settings.levelSeconds = 3600;
    // The kit's lines and adverts as the command has them.
    app::KitEventAdapter kitLines(events, *session.kit());
    app::Autoplay run(session.engine(), events, settings);
    run.WatchKit(session.kit());
    app::SteadyFrames frames(session.engine());
    run.StartLevel();
    uint64_t allocations = 0, steadyAllocations = 0, steadyFrames = 0, steadyAllocating = 0;
    for (auto _ : state) {
        if (!run.LevelPlaying()) {
            state.PauseTiming();
            run.FinishLevel();
            run.StartLevel();
            frames.BeginLevel();
            state.ResumeTiming();
        }
        uint64_t made = 0;
        const bool steady = frames.Play([&] {
            bench_support::CountAllocations counter;
            run.PlayFrame();
            made = counter.count();
        });
        allocations += made;
        if (steady) {
            ++steadyFrames;
            steadyAllocations += made;
            if (made > 0) ++steadyAllocating;
        }
    }
    auto share = [](uint64_t part, uint64_t whole) {
        return benchmark::Counter(whole > 0 ? static_cast<double>(part) / static_cast<double>(whole)
                                            : 0);
    };
    state.counters["allocs_per_frame"] =
        share(allocations, static_cast<uint64_t>(state.iterations()));
    state.counters["allocs_per_steady_frame"] = share(steadyAllocations, steadyFrames);
    state.counters["steady_frames_allocating"] = share(steadyAllocating, steadyFrames);
}

void BM_AutoplayFrame(benchmark::State& state) {
    // Each run loads its own content into the global library, as the command does, into a data
    // bank holding nothing from the run before.
    auto session = bench::OpenAutoplaySession(static_cast<int>(state.range(0)));
    std::FILE* out = std::fopen("/dev/null", "w");
    PlayFrames(state, *session, out);
    bench::CloseAutoplaySession(session);
    std::fclose(out);
}
BENCHMARK(BM_AutoplayFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
