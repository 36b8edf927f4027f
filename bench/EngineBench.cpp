// Frame costs of the engine core: update hooks and waiting routines.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"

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
    bench_support::MeasureWithAllocations(state, "allocs_per_frame", [&] { e.Step(1.0f / 60); });
}

// One frame of 1,000 components with an update hook.
void BM_FrameUpdateHooks(benchmark::State& state) {
    SteadyFrames<Mover>(state);
}
BENCHMARK(BM_FrameUpdateHooks)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame resuming 1,000 routines waiting for the next frame.
void BM_FrameResumeRoutines(benchmark::State& state) {
    SteadyFrames<Waiter>(state);
}
BENCHMARK(BM_FrameResumeRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

namespace {
// A scene of n root objects with two components each loaded, then unloaded by the next load
// before any of them started: every component leaves the engine's lists while it still waits
// for its start, and the roots go last first. Grows with n, not n squared.
void BM_LoadAndUnloadScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine e;
    e.SetBuildList({{"crowd", [n](engine::Engine& engine) {
                         for (int i = 0; i < n; ++i) {
                             engine::SceneObject& o = engine.CreateObject("o");
                             o.AddComponent<Mover>();
                             o.AddComponent<Waiter>();
                         }
                     }}});
    e.LoadSceneNow(0);
    for (auto _ : state) e.LoadSceneNow(0);
    state.SetComplexityN(n);
    e.Shutdown();
}
BENCHMARK(BM_LoadAndUnloadScene)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
}  // namespace
