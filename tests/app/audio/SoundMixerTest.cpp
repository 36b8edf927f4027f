// The mixer as the device's thread sees it: voices summed and clipped, each ending with its clip,
// the eight-voice limit taking the oldest voice's place, the master volume and mute, requests
// beyond the queue dropped, and no allocation in a mix.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "HeapWatch.h"
#include "app/audio/SoundMixer.h"

namespace {

using app::SoundMixer;

// A clip holding one value throughout, so a mixed sample tells which voices sound.
std::vector<float> Level(float value, size_t length = 64) {
    return std::vector<float>(length, value);
}

class SoundMixerTest : public testing::Test {
protected:
    SoundMixer mixer;
    std::array<float, 16> out{};

    // The first sample of the next mix of `frames` frames.
    float MixOne(int frames = 1) {
        mixer.Mix(out.data(), frames);
        return out[0];
    }
};

TEST_F(SoundMixerTest, VoicesSumAndTheSumClipsToOne) {
    struct Case {
        std::vector<float> levels;
        float mixed;
    };
    for (const Case& c :
         {Case{{}, 0}, Case{{0.25f}, 0.25f}, Case{{0.25f, 0.5f}, 0.75f},
          Case{{0.5f, 0.5f, 0.5f}, 1}, Case{{-0.75f, -0.5f}, -1}, Case{{0.75f, -0.5f}, 0.25f}}) {
        SCOPED_TRACE(c.levels.size());
        SoundMixer fresh;
        std::vector<std::vector<float>> clips;
        for (float l : c.levels) clips.push_back(Level(l));
        for (const auto& clip : clips) ASSERT_TRUE(fresh.Play(clip));
        fresh.Mix(out.data(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], c.mixed);
    }
}

TEST_F(SoundMixerTest, AVoicePlaysItsClipAcrossMixesOnceThenFallsSilent) {
    const std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    mixer.Play(ramp);
    mixer.Mix(out.data(), 3);
    EXPECT_EQ((std::vector<float>(out.begin(), out.begin() + 3)),
              (std::vector<float>{0.1f, 0.2f, 0.3f}));
    out.fill(9);
    mixer.Mix(out.data(), 4);
    EXPECT_EQ((std::vector<float>(out.begin(), out.begin() + 4)),
              (std::vector<float>{0.4f, 0.5f, 0, 0}));
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(MixOne(), 0);
}

// Voice i plays 2^i / 4096 (all of them together below 1), so the mix reads as the set of voices
// sounding.
TEST_F(SoundMixerTest, OverTheVoiceLimitANewClipTakesTheOldestVoicesPlace) {
    std::vector<std::vector<float>> clips;
    for (int i = 0; i < 11; ++i) clips.push_back(Level(std::ldexp(1.0f, i) / 4096));
    auto sounding = [&] { return static_cast<int>(std::lround(MixOne() * 4096)); };
    for (int i = 0; i < SoundMixer::kMaxVoices; ++i) mixer.Play(clips[i]);
    EXPECT_EQ(sounding(), 0xFF);
    mixer.Play(clips[8]);
    EXPECT_EQ(sounding(), 0x1FE) << "the first clip gave way";
    EXPECT_EQ(mixer.activeVoices(), SoundMixer::kMaxVoices);
    // Two in one mix: the next two oldest go, not the one that just came.
    mixer.Play(clips[9]);
    mixer.Play(clips[10]);
    EXPECT_EQ(sounding(), 0x7F8);
}

TEST_F(SoundMixerTest, AVoiceThatEndedIsTakenBeforeAnyStillPlaying) {
    std::vector<std::vector<float>> clips;
    for (int i = 0; i < 9; ++i) clips.push_back(Level(std::ldexp(1.0f, i) / 4096, i == 3 ? 1 : 64));
    for (int i = 0; i < SoundMixer::kMaxVoices; ++i) mixer.Play(clips[i]);
    MixOne();  // clip 3 ends
    mixer.Play(clips[8]);
    EXPECT_EQ(std::lround(MixOne() * 4096), 0x1F7);
}

TEST_F(SoundMixerTest, VolumeScalesTheMixAndMuteSilencesItWhileVoicesGoOn) {
    const std::vector<float> ramp{0.4f, 0.4f, 0.8f, 0.8f, 0.8f, 0.8f};
    mixer.Play(ramp);
    mixer.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(MixOne(), 0.2f);
    mixer.SetMuted(true);
    EXPECT_TRUE(mixer.muted());
    mixer.Mix(out.data(), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    mixer.SetMuted(false);
    EXPECT_FLOAT_EQ(MixOne(), 0.4f) << "the voice went on while muted";
    EXPECT_FLOAT_EQ(mixer.volume(), 0.5f) << "mute keeps the volume";

    struct Case {
        float asked, kept;
    };
    for (const Case c : {Case{1.5f, 1}, Case{-0.2f, 0}, Case{0, 0}, Case{0.25f, 0.25f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        mixer.SetVolume(c.asked);
        EXPECT_EQ(mixer.volume(), c.kept) << c.asked;
    }
}

TEST_F(SoundMixerTest, RequestsBeyondTheQueueAreDroppedUntilTheNextMix) {
    const std::vector<float> clip = Level(0.01f);
    for (int i = 0; i < SoundMixer::kQueuedRequests; ++i) ASSERT_TRUE(mixer.Play(clip));
    EXPECT_FALSE(mixer.Play(clip));
    MixOne();
    EXPECT_EQ(mixer.activeVoices(), SoundMixer::kMaxVoices);
    EXPECT_TRUE(mixer.Play(clip)) << "the mix emptied the queue";
    EXPECT_TRUE(mixer.Play({})) << "an empty clip asks for nothing";
    MixOne();
    EXPECT_EQ(mixer.activeVoices(), SoundMixer::kMaxVoices);
}

TEST_F(SoundMixerTest, MixingAllocatesNothing) {
    if (!testing_support::HeapWatch::Available()) GTEST_SKIP() << "no allocation hooks here";
    std::vector<std::vector<float>> clips;
    for (int i = 0; i < 12; ++i) clips.push_back(Level(0.05f, 40));
    std::array<float, 256> buffer{};
    const uint64_t allocations = testing_support::HeapWatch::Count([&] {
        for (int round = 0; round < 4; ++round) {
            for (const auto& clip : clips) mixer.Play(clip);
            mixer.SetVolume(0.7f);
            mixer.Mix(buffer.data(), static_cast<int>(buffer.size()));
        }
    });
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
