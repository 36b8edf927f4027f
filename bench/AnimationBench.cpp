// Frame cost of animation poses: many animators, each sampling its state's property tracks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace {

using engine::AnimationTrack;

AnimationTrack Track(std::string path, std::string property, int floats, float to) {
    AnimationTrack t{
        .path = std::move(path), .property = std::move(property), .ease = engine::Ease::InOutQuad};
    t.channels.resize(static_cast<size_t>(floats));
    for (auto& c : t.channels) {
        c.AddKey(0, 0);
        c.AddKey(1, to);
        c.AddKey(2, 0);
    }
    return t;
}

// One frame of 100 animators (the argument: tracks per animator, 0 or 10) in a looping state:
// per animator, five children each with a track of its height and, for the first four, of its
// whole scale, and the last one's image alpha.
void BM_AnimatorTracks(benchmark::State& state) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    engine::Engine e;
    const int tracks = static_cast<int>(state.range(0));
    engine::AnimatorController controller;
    controller.name = "Bench";
    engine::AnimatorState loop{.name = "Loop", .length = 2, .loop = true};
    for (int i = 0; i < tracks / 2; ++i) {
        const std::string child = "c" + std::to_string(i);
        loop.tracks.push_back(Track(child, "position.y", 1, 2));
        loop.tracks.push_back(i == 4 ? Track(child, "Image.color.a", 1, 1)
                                     : Track(child, "scale", 3, 2));
    }
    controller.states = {loop};
    for (int a = 0; a < 100; ++a) {
        engine::SceneObject& root = e.CreateObject("animated");
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& child = e.CreateObject("c" + std::to_string(i), &root.transform());
            if (i == 4) child.AddComponent<engine::Image>();
        }
        root.AddComponent<engine::Animator>().controller = controller;
    }
    e.Step(1.0f / 60);  // binds the tracks; later frames are steady
    e.Step(1.0f / 60);
    bench_support::MeasureWithAllocations(state, "allocs_per_frame", [&] { e.Step(1.0f / 60); });
}
BENCHMARK(BM_AnimatorTracks)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
