// Frame costs of the engine core: update hooks and waiting routines.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Engine.h"

namespace {
struct Mover : engine::Component {
    float speed = 1;
    void OnUpdate() override {
        auto p = transform().localPosition();
        p.z += speed * engine::Time::deltaTime();
        transform().SetLocalPosition(p);
    }
};

struct Waiter : engine::Component {
    int resumes = 0;
    engine::Routine Loop() {
        for (;;) {
            co_await engine::NextFrame();
            ++resumes;
        }
    }
    void OnStart() override { StartRoutine(Loop()); }
};

template <class C>
void Populate(engine::Engine& e, int count) {
    for (int i = 0; i < count; ++i) e.CreateObject("o").AddComponent<C>();
    e.Step(1.0f / 60);  // starts run; later frames are steady
    e.Step(1.0f / 60);
}

template <class C>
void SteadyFrames(benchmark::State& state) {
    engine::Engine e;
    Populate<C>(e, static_cast<int>(state.range(0)));
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        bench_support::CountAllocations counter;
        e.Step(1.0f / 60);
        allocations += counter.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// One frame of 1,000 components with an update hook.
void BM_FrameUpdateHooks(benchmark::State& state) { SteadyFrames<Mover>(state); }
BENCHMARK(BM_FrameUpdateHooks)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame resuming 1,000 routines waiting for the next frame.
void BM_FrameResumeRoutines(benchmark::State& state) { SteadyFrames<Waiter>(state); }
BENCHMARK(BM_FrameResumeRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
