// SoundMixer: plays clips over each other into one mono float stream. The game's thread asks for
// clips and sets the volume; the audio device's thread pulls the mix. They share no lock: play
// requests travel through a small single-producer, single-consumer ring, and the volume and mute
// are atomics, so Mix never waits on the game and never allocates.
//
// Assumes one thread calls Play (the game's) and one thread calls Mix (the device's, or a test's);
// the clips' samples must outlive the mixing of them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

namespace app {

class SoundMixer {
public:
    // Voices playing at once; a clip asked for when all are busy takes the oldest one's place.
    static constexpr int kMaxVoices = 8;
    // Requests waiting for the next Mix; more within one mix are dropped.
    static constexpr int kQueuedRequests = 32;

    SoundMixer() = default;
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Game thread. Starts `samples` at the next Mix. False when the request queue was full (the
    // mix is not being pulled) and the clip was dropped. An empty clip is no request.
    bool Play(std::span<const float> samples) noexcept;
    // Master volume, clamped to 0..1 (1 at first).
    void SetVolume(float volume01) noexcept;
    [[nodiscard]] float volume() const noexcept { return volume_.load(std::memory_order_relaxed); }
    // Muted, voices go on advancing in silence, so unmuting does not resume what was cut.
    void SetMuted(bool muted) noexcept { muted_.store(muted, std::memory_order_relaxed); }
    [[nodiscard]] bool muted() const noexcept { return muted_.load(std::memory_order_relaxed); }

    // Audio thread. Writes `frames` samples to `out`: the sum of the voices, times the volume,
    // clipped to [-1, 1]; silence when muted or nothing plays.
    void Mix(float* out, int frames) noexcept;
    // Audio thread: voices still playing after the last Mix.
    [[nodiscard]] int activeVoices() const noexcept;

private:
    struct Voice {
        const float* samples = nullptr;
        uint32_t length = 0;
        uint32_t position = 0;
        uint64_t started = 0;  // the order it began in: the smallest is the oldest
        bool playing() const { return position < length; }
    };
    struct Request {
        const float* samples = nullptr;
        uint32_t length = 0;
    };

    void Start(const Request& request) noexcept;

    std::array<Voice, kMaxVoices> voices_{};
    uint64_t started_ = 0;
    std::array<Request, kQueuedRequests> requests_{};
    // Requests written (by Play) and read (by Mix), counted from the start; their difference is
    // the queue's length.
    std::atomic<uint32_t> written_{0};
    std::atomic<uint32_t> read_{0};
    std::atomic<float> volume_{1};
    std::atomic<bool> muted_{false};
};

}  // namespace app
