// Haptic pulses through the handler: none in the first 0.2 s, then at least 0.2 s of real time
// apart whatever their kind, and the clock is real time (a stopped game clock doesn't stop it).
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "game/DataBankFixture.h"
#include "game/presentation/HapticHandler.h"

namespace {

using engine::HapticPulse;
using engine::Haptics;
using game::HapticHandler;

class HapticHandlerTest : public testing_support::DataBankTest {
protected:
    HapticHandler* haptics = nullptr;
    void SetUp() override {
        DataBankTest::SetUp();
        Haptics::SetEnabled(true);
        Haptics::ClearRecorded();
        haptics = &HapticHandler::Instance();
    }
    static size_t Sent() { return Haptics::Recorded().size(); }
};

TEST_F(HapticHandlerTest, NoneInTheFirstFifthOfASecond) {
    haptics->Light();
    Step(11);  // 0.183 s
    haptics->Heavy();
    EXPECT_EQ(Sent(), 0u);
    Step(1);  // 0.2 s
    haptics->Heavy();
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(Haptics::Recorded().back(), HapticPulse::Heavy);
}

TEST_F(HapticHandlerTest, PulsesAreSpacedTwelveFramesApartWhateverTheirKind) {
    Step(60);
    struct Case {
        int framesBefore;
        HapticPulse pulse;
        size_t sentAfter;
    };
    // Light at once; 11 frames later is too soon; at 12 frames the spacing is met. Then five
    // lights 4 frames apart (a third of a second) send two: the first and the fourth.
    const Case cases[] = {{0, HapticPulse::Light, 1},   {11, HapticPulse::Medium, 1},
                          {1, HapticPulse::Success, 2}, {6, HapticPulse::Heavy, 2},
                          {6, HapticPulse::Heavy, 3},   {12, HapticPulse::Light, 4},
                          {4, HapticPulse::Light, 4},   {4, HapticPulse::Light, 4},
                          {4, HapticPulse::Light, 5},   {4, HapticPulse::Light, 5}};
    for (const Case& c : cases) {
        Step(c.framesBefore);
        switch (c.pulse) {
            case HapticPulse::Light:
                haptics->Light();
                break;
            case HapticPulse::Medium:
                haptics->Medium();
                break;
            case HapticPulse::Heavy:
                haptics->Heavy();
                break;
            case HapticPulse::Success:
                haptics->Success();
                break;
        }
        EXPECT_EQ(Sent(), c.sentAfter) << "after " << c.framesBefore << " more frames";
    }
    EXPECT_EQ(Haptics::Recorded(), (std::vector<HapticPulse>{
                                       HapticPulse::Light, HapticPulse::Success, HapticPulse::Heavy,
                                       HapticPulse::Light, HapticPulse::Light}));
}

TEST_F(HapticHandlerTest, TheSpacingRunsInRealTime) {
    engine::Time::SetTimeScale(0);
    Step(12);
    haptics->Light();
    EXPECT_EQ(Sent(), 1u) << "a time scale of 0 doesn't stop the clock";
    engine::Time::SetTimeScale(1);
}

}  // namespace
