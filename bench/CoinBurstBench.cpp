// A frame of the game scene with a burst of 20 coins in the air: the session autoplay opens,
// booted to its menu, whose pool of 20 coins the ending stage's burst throws all at once (the
// ending throws 12). Measured: Engine::Step while the coins tumble and fly to the money
// counter; when the last one has arrived a new burst is thrown between frames, untimed.
// allocs_per_frame is the allocations of the measured frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "AllocationCounter.h"
#include "BenchSession.h"
#include "app/session/GameSession.h"
#include "game/economy/CoinBurst.h"
#include "game/economy/CoinsPool.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCoins = 20;

[[gnu::noinline]] void MeasuredFrame(engine::Engine& e) {
    e.Step(kFrame);
}

// Every coin thrown goes back to the queue when it arrives.
bool AnyInFlight(const game::CoinsPool& pool) {
    return pool.availableCoins.size() < static_cast<size_t>(pool.poolCount);
}

void BM_CoinBurstFrame(benchmark::State& state) {
    std::unique_ptr<app::GameSession> session = bench::OpenAutoplaySession(1);
    engine::Engine& e = session->engine();
    e.Boot(0);
    for (int i = 0; i < 10; ++i) e.Step(kFrame);

    game::CoinsPool* pool = e.FindObjectOfType<game::CoinsPool>();
    game::CoinBurst* coinBurst = e.FindObjectOfType<game::CoinBurst>();
    if (!pool || !coinBurst) throw std::runtime_error("the game scene has no coin pool or burst");
    if (pool->availableCoins.size() < static_cast<size_t>(kCoins))
        throw std::runtime_error("the game scene's coin pool holds fewer than 20 coins");
    coinBurst->coinsCount = kCoins;
    const auto burst = [&] { coinBurst->Burst(500); };
    // One burst through to its end first: the routine frames' pool, the physics' lists and
    // the label's text have grown before measuring.
    burst();
    while (AnyInFlight(*pool)) e.Step(kFrame);

    burst();
    bench_support::MeasureWithAllocations(
        state, "allocs_per_frame",
        [&] {
            if (!AnyInFlight(*pool)) burst();
        },
        [&] { MeasuredFrame(e); });
    bench::CloseAutoplaySession(session);
}
BENCHMARK(BM_CoinBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
