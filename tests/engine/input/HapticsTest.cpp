// Haptic pulses: what is recorded, silencing, and the bounded log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Haptics.h"

using namespace engine;
using testing_support::EngineTest;

class HapticPulses : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ClearRecorded(); }
    // The switch, the device and the log are static and would carry over into other tests. The
    // device must go as well because its callback refers to a vector local to the test that set
    // it.
    void TearDown() override {
        Haptics::SetEnabled(true);
        Haptics::SetDevice(nullptr);
        Haptics::ClearRecorded();
    }
};

TEST_F(HapticPulses, PlayedPulsesAreRecordedInOrderAndSilencedWhenOff) {
    std::vector<HapticPulse> played;
    Haptics::SetDevice([&](HapticPulse p) { played.push_back(p); });
    Haptics::Light();
    Haptics::Medium();
    Haptics::Heavy();
    Haptics::Success();
    const std::vector<HapticPulse> all = {HapticPulse::Light, HapticPulse::Medium,
                                          HapticPulse::Heavy, HapticPulse::Success};
    EXPECT_EQ(Haptics::Recorded(), all);
    EXPECT_EQ(played, all);

    // Switching off stops both the log and the device, so both stay at 4 entries, and the silenced
    // pulse is not replayed when haptics are switched on again.
    Haptics::SetEnabled(false);
    Haptics::Medium();
    EXPECT_EQ(Haptics::Recorded().size(), 4u);
    EXPECT_EQ(played.size(), 4u);
    Haptics::SetEnabled(true);
    Haptics::ClearRecorded();
    Haptics::Heavy();
    EXPECT_EQ(Haptics::Recorded(), std::vector<HapticPulse>{HapticPulse::Heavy});
}

TEST_F(HapticPulses, LogKeepsOnlyTheLatestPulses) {
    // Ten pulses beyond the limit, and one more after the loop, force the oldest entries out; the
    // size stays at the limit and the newest pulse is last.
    for (size_t i = 0; i < Haptics::kMaxRecorded + 10; ++i) Haptics::Light();
    Haptics::Success();
    EXPECT_EQ(Haptics::Recorded().size(), Haptics::kMaxRecorded);
    EXPECT_EQ(Haptics::Recorded().back(), HapticPulse::Success);
}
