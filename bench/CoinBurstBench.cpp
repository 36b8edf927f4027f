// A frame of the game scene with a burst of 20 coins in the air: the session autoplay opens,
// booted to its menu, with a CoinsPool of the content's "Coin" template added to the loaded
// scene (the scene itself doesn't hold one yet). Measured: Engine::Step while the coins tumble
// and fly to the money counter; when the last one has arrived a new burst is thrown between
// frames. allocs_per_frame is the allocations of the measured frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "AllocationCounter.h"
#include "BenchSession.h"
#include "app/session/GameSession.h"
#include "engine/content/ContentLoader.h"
#include "game/economy/Coin3D.h"
#include "game/economy/CoinsPool.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCoins = 20;

[[gnu::noinline]] void MeasuredFrame(engine::Engine& e) {
    e.Step(kFrame);
}

bool AnyInFlight(engine::Engine& e) {
    for (game::Coin3D* coin : e.ComponentsOfType<game::Coin3D>())
        if (coin->inFlight()) return true;
    return false;
}

void BM_CoinBurstFrame(benchmark::State& state) {
    std::unique_ptr<app::GameSession> session = bench::OpenAutoplaySession(1);
    engine::Engine& e = session->engine();
    e.Boot(0);
    for (int i = 0; i < 10; ++i) e.Step(kFrame);

    engine::Prefab* coin = e.assets().Find<engine::Prefab>("Coin");
    if (!coin) throw std::runtime_error("the content has no Coin template");
    game::CoinsPool* pool = nullptr;
    {
        engine::Engine::CreationScope scope(e);
        engine::SceneObject& holder = e.CreateObject("Coins");
        pool = &e.CreateObject("CoinsPool").AddComponent<game::CoinsPool>();
        pool->coinTemplate = coin;
        pool->coinsHolder = &holder;
        pool->poolCount = kCoins;
    }
    engine::SceneObject& aim = e.CreateObject("Aim");
    aim.transform().SetPosition({0, 1, 2});
    aim.transform().SetEulerAngles({-50, 180, 0});
    const auto burst = [&] {
        pool->SpawnCoinsAt(aim.transform().position(), 500, kCoins, {}, aim.transform(), 0.8f,
                           1.2f);
    };
    // One burst through to its end first: the routine frames' pool, the physics' lists and
    // the label's text have grown before measuring.
    burst();
    while (AnyInFlight(e)) e.Step(kFrame);

    burst();
    bench_support::MeasureWithAllocations(
        state, "allocs_per_frame",
        [&] {
            if (!AnyInFlight(e)) burst();
        },
        [&] { MeasuredFrame(e); });
    bench::CloseAutoplaySession(session);
}
BENCHMARK(BM_CoinBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
