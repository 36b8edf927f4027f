// Frame cost of the tween system: a frame with many tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame with 1,000 running tweens, half of them on a float, half on a local position, each
// bound to its own object, looping for ever so none ends while measured.
void BM_Tweens1000(benchmark::State& state) {
    engine::Engine e;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count / 2, 0.0f);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = e.CreateObject("o");
        if (i % 2 == 0) {
            float* v = &values[i / 2];
            engine::Tweens::To(
                o, [v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 2.0f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        } else {
            engine::Tweens::MoveLocal(o.transform(), engine::Vector3{0, 1, 5}, 2.0f)
                .SetEase(engine::Ease::InOutCubic)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
    e.Step(1.0f / 60);  // the tweens read their start values; later frames are steady
    e.Step(1.0f / 60);
    bench_support::MeasureWithAllocations(state, "allocs_per_frame", [&] { e.Step(1.0f / 60); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Tweens1000)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
