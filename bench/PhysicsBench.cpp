// Cost of one physics step on a track-sized scene: trigger gates and pickups, static obstacles
// on a floor, coins resting on it and a kinematic runner passing through the triggers.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace {
constexpr float kStep = 0.02f;

struct GateCounter : engine::Component {
    int hits = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        if (other.object().CompareTag("Player")) ++hits;
    }
};

engine::BoxCollider& Box(engine::Engine& e, engine::Vector3 at, engine::Vector3 size,
                         bool trigger) {
    auto& o = e.CreateObject("box");
    o.transform().SetPosition(at);
    auto& b = o.AddComponent<engine::BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
}

// 200 colliders: 120 triggers, 60 obstacles, the floor, 18 coins and the runner.
void BM_PhysicsStep200(benchmark::State& state) {
    engine::Engine e;
    Box(e, {0, -0.5f, 100}, {6, 1, 210}, false);
    for (int i = 0; i < 120; ++i) {
        float x = (i % 3 - 1) * 1.5f;
        Box(e, {x, 1, 1.6f * static_cast<float>(i)}, {1.4f, 2, 0.3f}, true)
            .object()
            .AddComponent<GateCounter>();
    }
    for (int i = 0; i < 60; ++i) {
        float x = (i % 2 ? 1.8f : -1.8f);
        Box(e, {x, 0.5f, 3.3f * static_cast<float>(i) + 0.7f}, {0.8f, 1, 0.8f}, false);
    }
    for (int i = 0; i < 18; ++i) {
        auto& coin = e.CreateObject("coin");
        coin.transform().SetPosition({(i % 3 - 1) * 0.6f, 1.5f + 0.1f * static_cast<float>(i),
                                      2.0f + 0.5f * static_cast<float>(i)});
        coin.AddComponent<engine::BoxCollider>().size = {0.3f, 0.05f, 0.3f};
        auto& body = coin.AddComponent<engine::PhysicsBody>();
        body.AddTorque({0.002f, 0.001f, 0}, engine::ForceMode::Impulse);
    }
    auto& runner = Box(e, {0, 1, 0}, {0.6f, 1.6f, 0.6f}, false).object();
    runner.tag = "Player";
    runner.AddComponent<engine::PhysicsBody>().isKinematic = true;

    auto& physics = engine::PhysicsSystem::Of(e);
    for (int i = 0; i < 300; ++i) e.Step(kStep);  // coins settle, scratch storage reaches its size

    float z = 0;
    bench_support::MeasureWithAllocations(
        state, "allocs_per_step",
        [&] {
            z = z > 190 ? 0 : z + 0.12f;  // crosses a gate in its lane every 40 steps
            runner.transform().SetPosition({0, 1, z});
        },
        [&] { physics.PhysicsStep(kStep); });
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_PhysicsStep200)->Unit(benchmark::kMicrosecond);
}  // namespace
