// The engine's frame in a played race, set up the way `pupline autoplay` sets it up: the app's
// session (every type registered, the content in the global library, the input and UI event
// systems, a save in memory), the game booted on its first level, the race started and the bot's
// finger down, weaving across the screen. Measured: Engine::Step alone (the finger's slide and
// the rewind near the end of the track are done between frames), with the finger held and with
// no finger, and the held frame on the first level made 4 and 16 times longer (its track pieces
// and gate rows repeated) so the cost's growth with the level shows. Every measured frame is a
// steady one (after a first lap of the track): allocs_per_steady_frame is their allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "BenchSession.h"
#include "app/bot/BotFinger.h"
#include "app/session/GameSession.h"
#include "engine/track/SplineFollower.h"
#include "game/run/PlayerController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMostWarmUpFrames = 100000;

// A session as autoplay opens it, booted with the race under way.
class PlayedRace {
public:
    PlayedRace(int levelTimes, bool fingerDown) {
        session_ = bench::OpenAutoplaySession(levelTimes);
        engine::Engine& e = session_->engine();
        e.Boot(0);
        bench::StartRaceFromMenu(e, kFrame);
        if (fingerDown) finger_.Press(e);
        controller_ = game::PlayerController::Instance().get();
        // One lap first: every gate met once, so what grows on first use (the physics' pair
        // lists, the engine's list of a type first asked for) has grown before measuring.
        for (int frame = 0; frame < kMostWarmUpFrames && !Between(); ++frame) e.Step(kFrame);
    }
    ~PlayedRace() { bench::CloseAutoplaySession(session_); }

    engine::Engine& engine() { return session_->engine(); }
    // The finger's slide for the next frame, and the runner back near the start before the end
    // (true when it was put back).
    bool Between() {
        finger_.Step(engine(), kFrame);
        if (controller_->mainFollower->percent() <= 0.95) return false;
        controller_->MoveTo(0.05, false);
        return true;
    }

private:
    std::unique_ptr<app::GameSession> session_;
    app::BotFinger finger_;
    game::PlayerController* controller_ = nullptr;
};

// The measured frame, in a function of its own so that callgrind can count its instructions
// alone (scripts/bench_instructions).
[[gnu::noinline]] void MeasuredFrame(engine::Engine& e) {
    e.Step(kFrame);
}

void RaceFrames(benchmark::State& state, bool fingerDown) {
    PlayedRace race(static_cast<int>(state.range(0)), fingerDown);
    engine::Engine& e = race.engine();
    bench_support::MeasureWithAllocations(
        state, "allocs_per_steady_frame", [&] { race.Between(); }, [&] { MeasuredFrame(e); });
    state.counters["components"] = static_cast<double>(e.componentCount());
}

// Arg: how many times longer than authored the first level is.
void BM_GameFrameFingerHeld(benchmark::State& state) {
    RaceFrames(state, true);
}
BENCHMARK(BM_GameFrameFingerHeld)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_GameFrameNoFinger(benchmark::State& state) {
    RaceFrames(state, false);
}
BENCHMARK(BM_GameFrameNoFinger)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
