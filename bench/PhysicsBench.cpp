// Cost of one physics step on a track-sized scene: trigger gates and pickups, static obstacles
// on a floor, coins resting on it and a kinematic runner passing through the triggers. And a
// failed runner's ragdoll (11 limbs, 10 ball joints) falling onto the ground.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/run/Ragdoll.h"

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

// The runner as the game's scene builds it: a kinematic carrier with its own box, the art under
// it with the Ragdoll, and each limb a kinematic body with its collider off and a ball joint to
// the limb it hangs from. Enabling the ragdoll lets it fall; every 150 steps (it has come to
// rest by then) it is put back and dropped again, outside the counted step.
void BM_PhysicsStepRagdoll(benchmark::State& state) {
    engine::Engine e;
    Box(e, {0, -0.5f, 0}, {200, 1, 200}, false);
    auto& carrier = e.CreateObject("Player");
    carrier.AddComponent<engine::BoxCollider>().size = {1, 2, 1};
    carrier.AddComponent<engine::PhysicsBody>().isKinematic = true;
    auto& art = e.CreateObject("Art", &carrier.transform());
    auto& ragdoll = art.AddComponent<game::Ragdoll>();

    struct Limb {
        const char* name;
        int parent;  // index of the limb it hangs from; -1 for the root
        engine::Vector3 at, size;
    };
    const Limb limbs[] = {
        {"Pelvis", -1, {0, 1.0f, 0}, {0.4f, 0.25f, 0.25f}},
        {"Chest", 0, {0, 1.4f, 0}, {0.45f, 0.5f, 0.3f}},
        {"Head", 1, {0, 1.9f, 0}, {0.3f, 0.3f, 0.3f}},
        {"UpperArmL", 1, {-0.35f, 1.45f, 0}, {0.12f, 0.35f, 0.12f}},
        {"LowerArmL", 3, {-0.35f, 1.1f, 0}, {0.1f, 0.35f, 0.1f}},
        {"UpperArmR", 1, {0.35f, 1.45f, 0}, {0.12f, 0.35f, 0.12f}},
        {"LowerArmR", 5, {0.35f, 1.1f, 0}, {0.1f, 0.35f, 0.1f}},
        {"ThighL", 0, {-0.12f, 0.65f, 0}, {0.15f, 0.45f, 0.15f}},
        {"ShinL", 7, {-0.12f, 0.2f, 0}, {0.12f, 0.4f, 0.12f}},
        {"ThighR", 0, {0.12f, 0.65f, 0}, {0.15f, 0.45f, 0.15f}},
        {"ShinR", 9, {0.12f, 0.2f, 0}, {0.12f, 0.4f, 0.12f}},
    };
    for (const Limb& limb : limbs) {
        auto& o = e.CreateObject(limb.name, &art.transform());
        o.transform().SetLocalPosition(limb.at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = limb.size;
        box.SetEnabled(false);
        auto& body = o.AddComponent<engine::PhysicsBody>();
        body.isKinematic = true;
        if (limb.parent >= 0) {
            auto& joint = o.AddComponent<engine::BallJoint>();
            joint.connectedBody = ragdoll.parts[static_cast<size_t>(limb.parent)].body;
            joint.anchor = {0, 0.5f, 0};  // the limb's top
            joint.useConeLimit = true;
            joint.coneLimit = 60;
        }
        ragdoll.parts.push_back({&body, &box});
    }

    auto& physics = engine::PhysicsSystem::Of(e);
    auto drop = [&] {
        ragdoll.Disable();
        ragdoll.Enable();
        ragdoll.Root()->velocity = {0, 1, -3};  // knocked back by the barrier
    };
    drop();
    for (int i = 0; i < 300; ++i) e.Step(kStep);  // scratch storage reaches its size
    drop();
    int steps = 0;
    bench_support::MeasureWithAllocations(
        state, "allocs_per_step",
        [&] {
            if (++steps % 150 == 0) drop();
        },
        [&] { physics.PhysicsStep(kStep); });
    state.counters["bodies"] = static_cast<double>(physics.bodyCount() - 1);
    state.counters["joints"] = static_cast<double>(physics.jointCount());
}
BENCHMARK(BM_PhysicsStepRagdoll)->Unit(benchmark::kMicrosecond);

}  // namespace
