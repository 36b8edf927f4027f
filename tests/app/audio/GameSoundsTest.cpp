// Which sound each of the game's moments plays, heard through the game's own announcements: a
// table of moment -> sounds, coins held to twelve a second of real time (slow motion or not), no
// sound once the listeners are gone, and no allocation on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HeapWatch.h"
#include "app/audio/GameSounds.h"
#include "app/audio/Sound.h"
#include "engine/core/Time.h"
#include "game/economy/EconomyEvents.h"
#include "game/ending/EndingEvents.h"
#include "game/presentation/PresentationEvents.h"
#include "game/run/RunEvents.h"

namespace {

using app::Sound;
using game::EconomyEvents;
using game::EndingEvents;
using game::RunEvents;
using Action = game::EvolutionUnitManager::evolutionUnitAction;

// Keeps the names of the sounds asked for, in a fixed-size log so recording allocates nothing.
class RecordedSounds : public app::SoundOutput {
public:
    // Sounds past the 256th are dropped, so the count stops there and the array is never overrun.
    void Play(Sound sound) override {
        if (count_ < kCapacity) played_[count_++] = sound;
    }
    // Builds strings and so allocates; call it outside a HeapWatch count.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < count_; ++i) names.emplace_back(app::ToString(played_[i]));
        return names;
    }
    size_t count() const { return count_; }
    // Only the count goes back to zero; old entries stay in the array until they are overwritten.
    void Clear() { count_ = 0; }

private:
    static constexpr size_t kCapacity = 256;
    Sound played_[kCapacity]{};
    size_t count_ = 0;
};

// A change between two stages. Here a from of -1 stands for the run's first stage, with none
// before it.
RunEvents::StageChanged Stage(int index, int from) {
    return {.index = index, .from = from, .name = "DOG", .value = 0};
}

class GameSoundsTest : public testing_support::EngineTest {
protected:
    // Belongs to the fixture, so it outlives the GameSounds objects that the tests create on their
    // stack and that hold on to it.
    RecordedSounds recorded;
};

TEST_F(GameSoundsTest, EachMomentPlaysItsSounds) {
    struct Case {
        const char* moment;
        // Held as a function so that the event fires inside the loop, after the log is cleared,
        // and not while the table is being built.
        std::function<void()> announce;
        std::vector<std::string> sounds;
    };
    // The expected lists are compared in order, so the shelter must play Unlock before Bark. An
    // empty list means silence. The first stage is silent even at index 3, so a rising index alone
    // is not enough: going from 1 to 2 plays, going from -1 to 3 does not.
    const std::vector<Case> cases = {
        {"gate ADD",
         [] { RunEvents::gateTaken().Invoke({.action = Action::ADD, .amount = 5}); },
         {"GateAdd"}},
        {"gate REMOVE",
         [] { RunEvents::gateTaken().Invoke({.action = Action::REMOVE, .amount = 5}); },
         {"GateRemove"}},
        {"gate MULTIPLY",
         [] { RunEvents::gateTaken().Invoke({.action = Action::MULTIPLY}); },
         {"GateAdd"}},
        {"gate DIVIDE",
         [] { RunEvents::gateTaken().Invoke({.action = Action::DIVIDE}); },
         {"GateRemove"}},
        {"stage up", [] { RunEvents::stageChanged().Invoke(Stage(2, 1)); }, {"StageUp"}},
        {"stage up two", [] { RunEvents::stageChanged().Invoke(Stage(4, 2)); }, {"StageUp"}},
        {"first stage", [] { RunEvents::stageChanged().Invoke(Stage(0, -1)); }, {}},
        {"first stage above 0", [] { RunEvents::stageChanged().Invoke(Stage(3, -1)); }, {}},
        {"stage down", [] { RunEvents::stageChanged().Invoke(Stage(1, 2)); }, {}},
        {"obstacle",
         [] { RunEvents::obstacleHit().Invoke({.value = 9, .malus = 2}); },
         {"ObstacleHit"}},
        {"unboxing", [] { EndingEvents::unboxing().Invoke(); }, {"Bark"}},
        {"shelter unlocked",
         [] { EndingEvents::shelterUnlocked().Invoke({.name = "Biscuit", .key = "SKIN_1"}); },
         {"Unlock", "Bark"}},
        {"coin", [] { EconomyEvents::coinArrived().Invoke({.amount = 3}); }, {"Coin"}},
        {"purchase",
         [] { EconomyEvents::upgradeBought().Invoke({.key = "K", .title = "T", .level = 1}); },
         {"Purchase"}},
        {"button", [] { game::PresentationEvents::buttonPressed().Invoke(); }, {"ButtonPress"}},
        // Moments with no sound of their own.
        {"run failed", [] { RunEvents::runFailed().Invoke({}); }, {}},
        {"track ended", [] { RunEvents::trackEnded().Invoke({}); }, {}},
        {"dog down", [] { EndingEvents::dogDown().Invoke(); }, {}},
        {"coins thrown", [] { EconomyEvents::coinsThrown().Invoke({.count = 5}); }, {}},
        {"money", [] { EconomyEvents::moneyChanged().Invoke({.money = 5, .change = 5}); }, {}},
    };
    // One listener serves the whole table, so what it remembers carries over from one case to the
    // next.
    app::GameSounds sounds(recorded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // Cleared before the step, so a sound that the passing time itself set off would also show
        // up in this case's list.
        recorded.Clear();
        // A second apart, clear of the coins' limit.
        StepSeconds(1);
        c.announce();
        EXPECT_EQ(recorded.Names(), c.sounds);
    }
}

// Runs the same counts at full and at quarter speed. A limit measured in scaled time would see
// only a quarter of the second at 0.25 and let about 3 coins through, not 12.
TEST_F(GameSoundsTest, CoinsPlayOncePerFrameAndAtMostTwelveTimesASecondOfRealTime) {
    app::GameSounds sounds(recorded);
    for (const float timeScale : {1.0f, 0.25f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::SetTimeScale(timeScale);
        // Lets the limit run out from the previous round, so the first coin below is free to play.
        StepSeconds(1);
        recorded.Clear();
        for (int i = 0; i < 6; ++i) EconomyEvents::coinArrived().Invoke({.amount = 1});
        EXPECT_EQ(recorded.count(), 1u) << "six coins in one frame";
        recorded.Clear();
        // Moves past the coin just played, so the count below starts with the limit clear.
        StepSeconds(1);
        // Three coins every frame for a second of 60 frames: the ting every fifth frame.
        for (int frame = 0; frame < 60; ++frame) {
            for (int i = 0; i < 3; ++i) EconomyEvents::coinArrived().Invoke({.amount = 1});
            Step();
        }
        // A twelfth of a second is 5 frames at 60 a second, so coins sound on frames 0, 5, 10 and
        // so on up to 55, which makes 12.
        EXPECT_EQ(recorded.count(), 12u);
    }
    // Whatever else plays is not held back by the coins.
    StepSeconds(1);
    // The second coin falls in the same frame as the first and is held back, while both gates
    // play: the limit applies to coins and leaves repeated gates alone.
    recorded.Clear();
    EconomyEvents::coinArrived().Invoke({.amount = 1});
    EconomyEvents::coinArrived().Invoke({.amount = 1});
    RunEvents::gateTaken().Invoke({.action = Action::ADD});
    RunEvents::gateTaken().Invoke({.action = Action::ADD});
    EXPECT_EQ(recorded.Names(), (std::vector<std::string>{"Coin", "GateAdd", "GateAdd"}));
}

TEST_F(GameSoundsTest, NothingPlaysOnceTheListenersAreGoneAndHearingAllocatesNothing) {
    {
        // The inner scope ends the listener's life before the second half of the test announces
        // anything.
        app::GameSounds sounds(recorded);
        // Where allocations can't be counted, this part is left out and just the silence
        // afterwards is checked.
        if (testing_support::HeapWatch::Available()) {
            const uint64_t allocations = testing_support::HeapWatch::Count([] {
                RunEvents::gateTaken().Invoke({.action = Action::ADD});
                RunEvents::stageChanged().Invoke(Stage(2, 1));
                RunEvents::obstacleHit().Invoke({});
                EndingEvents::unboxing().Invoke();
                EndingEvents::shelterUnlocked().Invoke({.name = "A", .key = "B"});
                EconomyEvents::coinArrived().Invoke({});
                EconomyEvents::upgradeBought().Invoke({});
                game::PresentationEvents::buttonPressed().Invoke();
            });
            EXPECT_EQ(allocations, 0u);
            // Eight announcements give nine sounds, since the unlocked shelter plays two. This
            // shows that the listeners really ran, as zero allocations would also hold if nothing
            // had been heard.
            EXPECT_EQ(recorded.count(), 9u);
        }
    }
    // Drops the sounds from the counted part, so a sound found below can only come from a listener
    // that outlived its object.
    recorded.Clear();
    RunEvents::gateTaken().Invoke({.action = Action::ADD});
    EndingEvents::unboxing().Invoke();
    EconomyEvents::coinArrived().Invoke({});
    game::PresentationEvents::buttonPressed().Invoke();
    EXPECT_EQ(recorded.count(), 0u);
}

}  // namespace
