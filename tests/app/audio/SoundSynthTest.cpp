// The synthesised clips: each a short, bounded, audible clip that starts and ends without a
// click, the same on every synthesis; the gate chirps glide the way their gate went, and a bark
// is two barks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "app/audio/Sound.h"
#include "app/audio/SoundSynth.h"

namespace {

using app::Sound;
using app::SoundSynth;

// Judges the synthesised sounds by their samples alone, without playing anything. AllSounds turns
// every index below kSoundCount into a Sound, so the tests that loop over it cover the whole range
// without naming a sound. CrossingRate stands in for pitch and Peak for loudness, and the later
// tests compare these two measures between clips or between parts of one clip. Each test makes its
// own clips and shares no state with the others.
std::vector<Sound> AllSounds() {
    std::vector<Sound> all;
    for (size_t i = 0; i < app::kSoundCount; ++i) all.push_back(static_cast<Sound>(i));
    return all;
}

// Sign changes a second over a stretch of the clip.
double CrossingRate(std::span<const float> s, int rate) {
    int crossings = 0;
    // Zero counts as positive, so silence adds no crossings. The samples 0.5, -0.5, 0, 0.5 give
    // two: one going down and one on reaching 0.
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] >= 0) != (s[i] >= 0);
    // A steady tone crosses zero twice a cycle, so the result is about twice its frequency: 4000
    // crossings a second is roughly 2000 Hz. The stretch must not be empty, as its size is the
    // divisor.
    return crossings * static_cast<double>(rate) / static_cast<double>(s.size());
}

float Peak(std::span<const float> s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

TEST(SoundSynthTest, EveryClipIsShortBoundedAudibleAndStartsAndEndsQuietly) {
    for (const int rate : {48000, 44100}) {
        for (const Sound sound : AllSounds()) {
            SCOPED_TRACE(testing::Message() << app::ToString(sound) << " at " << rate);
            const std::vector<float> clip = SoundSynth::Make(sound, rate);
            // Stops here on an empty clip, because front() and back() below need at least one
            // sample.
            ASSERT_FALSE(clip.empty());
            EXPECT_LE(clip.size(), static_cast<size_t>(rate)) << "a second at most";
            EXPECT_TRUE(std::all_of(clip.begin(), clip.end(),
                                    [](float v) { return std::isfinite(v) && v >= -1 && v <= 1; }));
            EXPECT_GT(Peak(clip), 0.1f);
            EXPECT_LE(Peak(clip), 0.5f) << "two sounds at once stay within 1";
            EXPECT_LT(std::abs(clip.front()), 0.02f);
            EXPECT_LT(std::abs(clip.back()), 0.02f);
        }
    }
}

TEST(SoundSynthTest, ASynthesisIsTheSameEveryTimeAndEverySoundIsItsOwn) {
    std::vector<std::vector<float>> first;
    for (const Sound sound : AllSounds()) first.push_back(SoundSynth::Make(sound));
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(app::ToString(static_cast<Sound>(i)));
        // The samples are compared exactly, with no tolerance, so nothing may carry over from one
        // Make call into the next.
        EXPECT_EQ(SoundSynth::Make(static_cast<Sound>(i)), first[i]);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]);
    }
}

TEST(SoundSynthTest, TheAddChirpRisesAndTheRemoveChirpFalls) {
    struct Case {
        Sound sound;
        bool rises;
    };
    for (const int rate : {48000, 44100}) {
        for (const Case c : {Case{Sound::GateAdd, true}, Case{Sound::GateRemove, false}}) {
            SCOPED_TRACE(testing::Message() << app::ToString(c.sound) << " at " << rate);
            const std::vector<float> clip = SoundSynth::Make(c.sound, rate);
            const size_t quarter = clip.size() / 4;
            const std::span<const float> all(clip);
            // The first and last quarters each average over part of the glide, so they differ by
            // less than its two extremes do. The factor of 1.8 rather than 2 leaves room for that.
            const double first = CrossingRate(all.first(quarter), rate);
            const double last = CrossingRate(all.last(quarter), rate);
            // An octave or more between the two ends.
            if (c.rises)
                EXPECT_GT(last, 1.8 * first) << first << " then " << last;
            else
                EXPECT_GT(first, 1.8 * last) << first << " then " << last;
        }
    }
}

TEST(SoundSynthTest, ABarkIsTwoBurstsWithAPauseBetween) {
    const int rate = SoundSynth::kSampleRate;
    const std::vector<float> bark = SoundSynth::Make(Sound::Bark, rate);
    // Loudness in 10 ms windows; a burst is a run of windows above a tenth of the loudest.
    const size_t window = rate / 100;
    std::vector<float> loudness;
    // Samples at the end that don't fill a whole window are left out.
    for (size_t at = 0; at + window <= bark.size(); at += window)
        loudness.push_back(Peak(std::span<const float>(bark).subspan(at, window)));
    const float loudest = *std::max_element(loudness.begin(), loudness.end());
    int bursts = 0;
    bool loud = false;
    for (float l : loudness) {
        const bool now = l > 0.1f * loudest;
        // Counts only the step from quiet to loud, so a long burst counts once: loud, loud, quiet,
        // loud makes two.
        bursts += now && !loud;
        loud = now;
    }
    EXPECT_EQ(bursts, 2);
}

TEST(SoundSynthTest, TheCoinRingsHighAndTheObstacleThudsLow) {
    const int rate = SoundSynth::kSampleRate;
    const double coin = CrossingRate(SoundSynth::Make(Sound::Coin, rate), rate);
    const double thud = CrossingRate(SoundSynth::Make(Sound::ObstacleHit, rate), rate);
    EXPECT_GT(coin, 4000);
    EXPECT_GT(coin, 4 * thud);
}

}  // namespace
