// Costs of a played level, from the authored content: one frame of the game scene with the
// runner racing along the first level's track, and building a level (alone, and with the scene
// reload that precedes it in the game).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/track/SplineFollower.h"
#include "game/GameTypes.h"
#include "game/framework/DataBank.h"
#include "game/levels/LevelLoader.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game's content, loaded once for every benchmark of this file.
engine::ContentLoader& Content() {
    static engine::TypeRegistry registry;
    static engine::AssetLibrary library;
    static engine::ContentLoader* loader = [] {
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        auto* l = new engine::ContentLoader(registry, library, {.logProblems = true});
        l->LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game");
        return l;
    }();
    return *loader;
}

// The game scene booted and its first level built.
void BootGame(engine::Engine& e) {
    game::DataBank::ClearAllStoresForTests();
    engine::Screen::SetSize(540, 960);
    e.SetBuildList({*Content().FindScene("game")});
    engine::Input::Simulate();
    e.Boot(0);
    e.Step(kFrame);
}

// Keeps only the stage models the player made last: each level build makes a fresh set, which
// the game does once per scene.
void DropOlderStageModels(engine::Engine& e) {
    game::Player& player = *game::Player::Instance();
    const size_t keep = player.objectDataBankRef->objectDatasList.size();
    while (player.objectModelList.size() > keep) {
        e.DestroyImmediate(*player.objectModelList.front());
        player.objectModelList.erase(player.objectModelList.begin());
    }
}

// One frame of the first level while the runner races along it (the follower, steering, the
// gates, the tag, the dog model and its bones). Back near the start before reaching the end.
void BM_LevelFrameRacing(benchmark::State& state) {
    engine::Engine e;
    BootGame(e);
    game::Player::Instance()->StartRace();
    game::PlayerController& controller = *game::PlayerController::Instance();
    controller.OnGameEnter();
    engine::SplineFollower& follower = *controller.mainFollower;
    for (int i = 0; i < 120; ++i) e.Step(kFrame);
    bench_support::MeasureWithAllocations(
        state, "allocs_per_frame",
        [&] {
            if (follower.percent() > 0.95) controller.MoveTo(0.05, false);
        },
        [&] { e.Step(kFrame); });
    e.Shutdown();
}
BENCHMARK(BM_LevelFrameRacing)->Unit(benchmark::kMicrosecond);

// LevelLoader.LoadLevel: the previous level destroyed (at the end of the frame, included), the
// template instantiated (track, road, meadow, gate rows), the states saved, the player set up.
void BM_LevelLoad(benchmark::State& state) {
    engine::Engine e;
    BootGame(e);
    game::LevelLoader& loader = *game::LevelLoader::Instance();
    for (auto _ : state) {
        loader.LoadLevel();
        e.Step(kFrame);
        state.PauseTiming();
        DropOlderStageModels(e);
        state.ResumeTiming();
    }
    e.Shutdown();
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

// The game's own way to a new level: the scene reloaded and its wiring building the level.
void BM_SceneReloadWithLevel(benchmark::State& state) {
    engine::Engine e;
    BootGame(e);
    for (auto _ : state) {
        e.LoadSceneNow(0);
        e.Step(kFrame);
    }
    e.Shutdown();
}
BENCHMARK(BM_SceneReloadWithLevel)->Unit(benchmark::kMillisecond);

}  // namespace
