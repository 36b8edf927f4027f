// A steady autoplay frame allocates nothing: the authored levels played through app::Autoplay as
// `pupline autoplay` plays them, with every heap allocation of a frame counted through
// AddressSanitizer's allocation hooks (the test build's allocator; no operator new of our own),
// over every frame but a level's building frame (a scene loaded, a runner put on its track), the
// frames of its flow (a state entered, the track's end) and the two after each, and the frames of
// its ending, from the walk to the ending point on (the ending's wait is a routine, its stage is
// instantiated and its particles burst). The frames that take gates, change the dog's stage and
// print event lines are steady ones (app::SteadyFrames tells them apart). bench/AutoplayBench.cpp
// measures the same rule on longer levels (allocs_per_steady_frame).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "HeapWatch.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/KitEventAdapter.h"
#include "app/bot/SteadyFrames.h"
#include "app/kit/TestPublisherKit.h"
#include "app/session/GameSession.h"
#include "app/session/SessionFixture.h"
#include "engine/core/Screen.h"

namespace {

class AutoplayAllocation : public testing_support::SessionTest,
                           public testing::WithParamInterface<enum app::AutoplayEvents::Format> {
protected:
    void SetUp() override {
        if (!testing_support::HeapWatch::Available())
            GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
        SessionTest::SetUp();
    }
    void TearDown() override {
        SessionTest::TearDown();
        if (out_) std::fclose(out_);
    }

    std::FILE* out_ = std::fopen("/dev/null", "w");
};

TEST_P(AutoplayAllocation, SteadyFramesOfTheAuthoredLevelsAllocateNothing) {
    session = app::GameSession::Load(PUPLINE_CONTENT_DIR);
    ASSERT_TRUE(session && session->OpenSave("", "test"));
    // The kit as the command installs it: the banner drawn, adverts shown and closed.
    ASSERT_TRUE(session->StartKit(app::KitSettings{}, "test"));
    ASSERT_NE(out_, nullptr);
    engine::Engine& e = session->engine();
    engine::Screen::SetSize(540, 960);
    app::AutoplayEvents events(out_, GetParam());
    app::AutoplaySettings settings;
    settings.levels = 6;
    app::KitEventAdapter kitLines(events, *session->kit());
    app::Autoplay run(e, events, settings);
    run.WatchKit(session->kit());

    app::SteadyFrames frames(e);
    uint64_t steadyFrames = 0, steadyAllocations = 0, firstAllocating = 0, startAllocations = 0;
    for (int level = 1; level <= settings.levels; ++level) {
        run.StartLevel();
        frames.BeginLevel();
        while (run.LevelPlaying()) {
            uint64_t allocations = 0;
            const bool steady = frames.Play(
                [&] { allocations = testing_support::HeapWatch::Count([&] { run.PlayFrame(); }); });
            if (!steady) {
                startAllocations += allocations;
                continue;
            }
            ++steadyFrames;
            if (allocations > 0 && steadyAllocations == 0) firstAllocating = e.time().frameCount;
            steadyAllocations += allocations;
        }
        run.FinishLevel();
    }

    EXPECT_GT(startAllocations, 0u) << "building a level allocates: the hooks count";
    EXPECT_GT(steadyFrames, 5000u);
    EXPECT_EQ(events.Count("gate"), 44) << "the steady frames take the levels' gates";
    EXPECT_GT(events.Count("stage"), 6);
    EXPECT_GT(events.Count("analytics"), 0);
    EXPECT_EQ(events.Count("advert"), (settings.levels - 1) / 2) << "the adverts were played too";
    EXPECT_EQ(steadyAllocations, 0u)
        << "the first steady frame allocating is frame " << firstAllocating;
}

INSTANTIATE_TEST_SUITE_P(Lines, AutoplayAllocation,
                         testing::Values(app::AutoplayEvents::Format::Text,
                                         app::AutoplayEvents::Format::Json));

}  // namespace
