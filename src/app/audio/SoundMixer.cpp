/*
 * Passes clips from one thread to another and sums them there into a mono stream. Play fills a
 * ring slot and publishes it by raising written_; the next Mix hands each waiting request to
 * Start, which gives it a voice, then adds up the voices and applies the gain. Only the mixing
 * side changes voices_ and started_, so they need no atomics.
 */
#include "app/audio/SoundMixer.h"

#include <algorithm>
#include <limits>

namespace app {

bool SoundMixer::Play(std::span<const float> samples) noexcept {
    if (samples.empty()) return true;
    const uint32_t w = written_.load(std::memory_order_relaxed);
    // The counters wrap at 2^32, yet unsigned subtraction still gives the queue's length: w = 2
    // with read_ = 4294967295 makes 3. The acquire pairs with Mix's release of read_, so a slot is
    // refilled only after Start has copied it.
    if (w - read_.load(std::memory_order_acquire) >= kQueuedRequests) return false;
    const uint32_t length = static_cast<uint32_t>(
        std::min<size_t>(samples.size(), std::numeric_limits<uint32_t>::max()));
    requests_[w % kQueuedRequests] = {samples.data(), length};
    written_.store(w + 1, std::memory_order_release);
    return true;
}

void SoundMixer::SetVolume(float volume01) noexcept {
    // NaN goes to 0 with the comparisons below: silence rather than noise.
    const float v = volume01 > 0 ? std::min(volume01, 1.0f) : 0.0f;
    volume_.store(v, std::memory_order_relaxed);
}

void SoundMixer::Start(const Request& request) noexcept {
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.playing()) {
            slot = &v;
            break;
        }
        // Seen only while no free voice has turned up; with all busy, slot ends at the smallest
        // `started`.
        if (v.started < slot->started) slot = &v;
    }
    *slot = {request.samples, request.length, 0, ++started_};
}

void SoundMixer::Mix(float* out, int frames) noexcept {
    if (frames <= 0) return;
    const uint32_t w = written_.load(std::memory_order_acquire);
    uint32_t r = read_.load(std::memory_order_relaxed);
    for (; r != w; ++r) Start(requests_[r % kQueuedRequests]);
    read_.store(r, std::memory_order_release);

    const uint32_t n = static_cast<uint32_t>(frames);
    std::fill(out, out + n, 0.0f);
    const float gain = muted() ? 0.0f : volume();
    for (Voice& v : voices_) {
        if (!v.playing()) continue;
        const uint32_t count = std::min(n, v.length - v.position);
        const float* from = v.samples + v.position;
        for (uint32_t i = 0; i < count; ++i) out[i] += from[i];
        v.position += count;
    }
    for (uint32_t i = 0; i < n; ++i) out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

int SoundMixer::activeVoices() const noexcept {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing(); }));
}

}  // namespace app
