// A steady autoplay frame allocates nothing: the authored levels played through app::Autoplay as
// `pupline autoplay` plays them, with every heap allocation of a frame counted through
// AddressSanitizer's allocation hooks (the test build's allocator; no operator new of our own),
// over every frame but a level's building frame (a scene loaded, a runner put on its track), the
// frames of its flow (a state entered, the track's end) and the two after each, and the frames of
// its ending, from the walk to the ending point on (the ending's wait is a routine, its stage is
// instantiated and its particles burst). The frames that take gates, change the dog's stage and
// print event lines are steady ones. bench/AutoplayBench.cpp measures
// the same rule on longer levels (allocs_per_steady_frame).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "HeapWatch.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/session/GameSession.h"
#include "engine/core/Asset.h"
#include "engine/core/Screen.h"
#include "game/ending/EndingEvents.h"
#include "game/framework/DataBank.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/run/RunEvents.h"

namespace {

// Frames after the one that built a level that still count as its start.
constexpr int kSettlingFrames = 2;

class AutoplayAllocation : public testing::TestWithParam<enum app::AutoplayEvents::Format> {
protected:
    void SetUp() override {
        if (!testing_support::HeapWatch::Available())
            GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
        game::DataBank::ClearAllStoresForTests();
        engine::AssetLibrary::Global().Clear();
    }
    void TearDown() override {
        session_.reset();
        engine::AssetLibrary::Global().Clear();
        game::DataBank::ClearAllStoresForTests();
        if (out_) std::fclose(out_);
    }

    std::unique_ptr<app::GameSession> session_;
    std::FILE* out_ = std::fopen("/dev/null", "w");
};

TEST_P(AutoplayAllocation, SteadyFramesOfTheAuthoredLevelsAllocateNothing) {
    session_ = app::GameSession::Load(PUPLINE_CONTENT_DIR);
    ASSERT_TRUE(session_ && session_->OpenSave("", "test"));
    ASSERT_NE(out_, nullptr);
    engine::Engine& e = session_->engine();
    engine::Screen::SetSize(540, 960);
    app::AutoplayEvents events(out_, GetParam());
    app::AutoplaySettings settings;
    settings.levels = 6;
    app::Autoplay run(e, events, settings);

    bool building = false;
    const auto loaded = e.sceneLoaded().AddListener([&](engine::Scene&) { building = true; });
    const auto placed = game::RunEvents::runnerPlaced().AddListener(
        [&](const game::RunEvents::RunnerPlaced&) { building = true; });
    const auto entered = game::FlowEvents::stateEntered().AddListener(
        [&](const game::FlowEvents::StateEntered&) { building = true; });
    const auto ended = game::RunEvents::trackEnded().AddListener(
        [&](const game::RunEvents::TrackEnded&) { building = true; });
    bool ending = false;
    const auto endingStarted =
        game::EndingEvents::endingStarted().AddListener([&] { ending = true; });
    uint64_t steadyFrames = 0, steadyAllocations = 0, firstAllocating = 0, startAllocations = 0;
    int sinceBuilt = 0;
    for (int level = 1; level <= settings.levels; ++level) {
        run.StartLevel();
        ending = false;
        while (run.LevelPlaying()) {
            if (building) sinceBuilt = 0;
            building = false;
            const uint64_t allocations =
                testing_support::HeapWatch::Count([&] { run.PlayFrame(); });
            if (building) sinceBuilt = 0;
            if (sinceBuilt++ <= kSettlingFrames || ending) {
                startAllocations += allocations;
                continue;
            }
            ++steadyFrames;
            if (allocations > 0 && steadyAllocations == 0) firstAllocating = e.time().frameCount;
            steadyAllocations += allocations;
        }
        run.FinishLevel();
    }
    game::RunEvents::runnerPlaced().RemoveListener(placed);
    game::FlowEvents::stateEntered().RemoveListener(entered);
    game::RunEvents::trackEnded().RemoveListener(ended);
    game::EndingEvents::endingStarted().RemoveListener(endingStarted);
    e.sceneLoaded().RemoveListener(loaded);

    EXPECT_GT(startAllocations, 0u) << "building a level allocates: the hooks count";
    EXPECT_GT(steadyFrames, 5000u);
    EXPECT_EQ(events.Count("gate"), 44) << "the steady frames take the levels' gates";
    EXPECT_GT(events.Count("stage"), 6);
    EXPECT_EQ(steadyAllocations, 0u)
        << "the first steady frame allocating is frame " << firstAllocating;
}

INSTANTIATE_TEST_SUITE_P(Lines, AutoplayAllocation,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

}  // namespace
