#include "app/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace app {

namespace {

constexpr double kTau = 6.283185307179586;

// xorshift32: cheap, and the same sequence for the same seed everywhere.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
    // Uniform in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483648.0 - 1.0);
    }

private:
    uint32_t state_;
};

struct Partial {
    double ratio;  // of the fundamental
    double gain;
};

// A struck shape: a linear attack, an exponential decay with time constant `decay`, and a short
// fade at the very end so a clip cut short does not click.
struct Envelope {
    double attack = 0.003;
    double decay = 0.1;

    double At(double t, double length) const {
        if (t < 0 || t >= length) return 0;
        const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        const double fall = std::exp(-std::max(0.0, t - attack) / decay);
        const double fade = std::min(1.0, (length - t) / 0.004);
        return rise * fall * fade;
    }
};

// A clip being built: sounds are added at a start time, then the whole is scaled to its peak.
class Clip {
public:
    Clip(int rate, double seconds)
        : rate_(rate), samples_(static_cast<size_t>(seconds * rate + 0.5), 0.0f) {}

    // A tone gliding from f0 to f1 Hz (evenly in pitch) over `length` seconds from `start`,
    // made of the partials given; those above the rate's reach are left out.
    void Tone(double start, double length, double f0, double f1, double gain, Envelope env,
              std::initializer_list<Partial> partials = {{1, 1}}) {
        const double nyquist = 0.45 * rate_;
        double phase = 0;
        ForSpan(start, length, [&](size_t i, double t) {
            const double f = f0 * std::pow(f1 / f0, t / length);
            phase += kTau * f / rate_;
            double v = 0;
            for (const Partial& p : partials)
                if (f * p.ratio < nyquist) v += p.gain * std::sin(phase * p.ratio);
            samples_[i] += static_cast<float>(gain * env.At(t, length) * v);
        });
    }

    // Noise through a one-pole low-pass (`smooth` from 0, none, towards 1, dull).
    void Burst(double start, double length, double gain, Envelope env, double smooth,
               uint32_t seed) {
        Noise noise(seed);
        double low = 0;
        ForSpan(start, length, [&](size_t i, double t) {
            low += (1 - smooth) * (noise.Next() - low);
            samples_[i] += static_cast<float>(gain * env.At(t, length) * low);
        });
    }

    // One bark: a buzzy voice dropping in pitch, its loudness shaken by noise, with breath
    // (noise) under it.
    void Bark(double start, double length, double pitch, double gain, uint32_t seed) {
        const Envelope env{0.008, 0.045};
        const double nyquist = 0.45 * rate_;
        Noise noise(seed);
        double phase = 0, rough = 0, breath = 0;
        ForSpan(start, length, [&](size_t i, double t) {
            const double f = pitch * std::pow(0.72, t / length);
            phase += kTau * f / rate_;
            double voice = 0;
            for (const Partial& p : {Partial{1, 1}, {2, 0.6}, {3, 0.45}, {4, 0.3}, {5, 0.2}})
                if (f * p.ratio < nyquist) voice += p.gain * std::sin(phase * p.ratio);
            rough += 0.2 * (noise.Next() - rough);
            breath += 0.35 * (noise.Next() - breath);
            const double v = voice * (0.6 + 1.6 * rough) + 0.3 * breath;
            samples_[i] += static_cast<float>(gain * env.At(t, length) * v);
        });
    }

    // Scaled so its loudest sample is `peak`.
    std::vector<float> Take(float peak) && {
        float loudest = 0;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        if (loudest > 0)
            for (float& s : samples_) s *= peak / loudest;
        return std::move(samples_);
    }

private:
    template <class F>
    void ForSpan(double start, double length, F&& f) {
        const size_t first = static_cast<size_t>(start * rate_ + 0.5);
        const size_t last =
            std::min(samples_.size(), first + static_cast<size_t>(length * rate_ + 0.5));
        for (size_t i = first; i < last; ++i) f(i, static_cast<double>(i - first) / rate_);
    }

    int rate_;
    std::vector<float> samples_;
};

// Notes of an arpeggio, `step` seconds apart, each ringing for `ring` seconds.
void Arpeggio(Clip& clip, std::initializer_list<double> notes, double step, double ring,
              Envelope env, std::initializer_list<Partial> partials) {
    double start = 0;
    for (double f : notes) {
        clip.Tone(start, ring, f, f, 1, env, partials);
        start += step;
    }
}

constexpr std::initializer_list<Partial> kBell = {{1, 1}, {2, 0.4}, {3, 0.18}, {4.2, 0.08}};

}  // namespace

std::vector<float> SoundSynth::Make(Sound sound, int sampleRate) {
    const int rate = std::max(sampleRate, 8000);
    switch (sound) {
        case Sound::GateAdd: {
            Clip c(rate, 0.16);
            c.Tone(0, 0.16, 520, 1560, 1, {0.004, 0.09}, {{1, 1}, {2, 0.2}});
            return std::move(c).Take(0.35f);
        }
        case Sound::GateRemove: {
            Clip c(rate, 0.18);
            c.Tone(0, 0.18, 1400, 460, 1, {0.004, 0.1}, {{1, 1}, {2, 0.2}});
            return std::move(c).Take(0.35f);
        }
        case Sound::StageUp: {
            // G major, up to the octave: G5 B5 D6 G6, the last one left to ring.
            Clip c(rate, 0.6);
            Arpeggio(c, {784, 988, 1175}, 0.07, 0.2, {0.003, 0.08}, {{1, 1}, {2, 0.35}, {3, 0.15}});
            c.Tone(0.21, 0.39, 1568, 1568, 1, {0.003, 0.14}, {{1, 1}, {2, 0.35}, {3, 0.15}});
            return std::move(c).Take(0.4f);
        }
        case Sound::ObstacleHit: {
            Clip c(rate, 0.3);
            c.Tone(0, 0.3, 140, 45, 1, {0.002, 0.09});
            c.Burst(0, 0.12, 0.7, {0.001, 0.03}, 0.75, 0x0B57AC1E);
            return std::move(c).Take(0.5f);
        }
        case Sound::Bark: {
            Clip c(rate, 0.36);
            c.Bark(0, 0.13, 560, 1, 0xBA4C0001);
            c.Bark(0.2, 0.14, 515, 0.9, 0xBA4C0002);
            return std::move(c).Take(0.45f);
        }
        case Sound::Coin: {
            Clip c(rate, 0.18);
            c.Tone(0, 0.18, 2637, 2637, 1, {0.001, 0.05}, {{1, 1}, {2.76, 0.3}, {5.4, 0.1}});
            return std::move(c).Take(0.2f);
        }
        case Sound::Purchase: {
            // The drawer's clack, then two bell notes a fourth apart (E6, A6).
            Clip c(rate, 0.42);
            c.Burst(0, 0.02, 0.6, {0.0005, 0.006}, 0.1, 0xCA5C0001);
            c.Tone(0.02, 0.12, 1319, 1319, 1, {0.002, 0.05}, kBell);
            c.Tone(0.11, 0.31, 1760, 1760, 1, {0.002, 0.11}, kBell);
            return std::move(c).Take(0.4f);
        }
        case Sound::ButtonPress: {
            Clip c(rate, 0.035);
            c.Burst(0, 0.01, 0.5, {0.0005, 0.003}, 0.5, 0xC11C0001);
            c.Tone(0, 0.035, 1100, 850, 1, {0.001, 0.008});
            return std::move(c).Take(0.2f);
        }
        case Sound::Unlock: {
            // C major climbing from G6 to C8, quick and overlapping, each note a little bell.
            Clip c(rate, 0.6);
            Arpeggio(c, {1568, 2093, 2637, 3136, 4186}, 0.055, 0.38, {0.002, 0.1},
                     {{1, 1}, {2, 0.25}, {3, 0.08}});
            return std::move(c).Take(0.3f);
        }
    }
    return std::vector<float>(1, 0.0f);
}

}  // namespace app
