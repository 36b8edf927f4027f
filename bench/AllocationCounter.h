// Counts heap allocations made while a benchmark measures, so budgets of "no allocation per
// steady frame" can be read off the counters, and the bytes held, so a budget of "bytes of
// memory per byte of input" can be read off the peak.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace bench_support {
extern thread_local bool g_counting;
extern thread_local uint64_t g_allocations;
// Bytes allocated and not yet freed by this thread (counted always), and the highest it reached
// since the last ResetPeakBytes.
extern thread_local int64_t g_liveBytes;
extern thread_local int64_t g_peakBytes;

inline void ResetPeakBytes() {
    g_peakBytes = g_liveBytes;
}

struct CountAllocations {
    CountAllocations() {
        g_allocations = 0;
        g_counting = true;
    }
    ~CountAllocations() { g_counting = false; }
    uint64_t count() const { return g_allocations; }
};

// The most bytes `measured` held at once beyond what was held before it ran.
template <class Measured>
int64_t PeakBytesOf(Measured&& measured) {
    const int64_t before = g_liveBytes;
    ResetPeakBytes();
    measured();
    return g_peakBytes - before;
}

inline void ReportAllocations(benchmark::State& state, const char* name, uint64_t allocations) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[name] =
        benchmark::Counter(iterations > 0 ? static_cast<double>(allocations) / iterations : 0);
}

// The benchmark's loop: `measured` once per iteration with its heap allocations counted, their
// mean per iteration reported as the counter `name`. `between` runs before each measured call,
// neither timed nor counted (moving a runner, rewinding a track, throwing a new burst), so the
// time and the allocations reported are those of `measured` alone.
template <class Between, class Measured>
void MeasureWithAllocations(benchmark::State& state, const char* name, Between&& between,
                            Measured&& measured) {
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        between();
        state.ResumeTiming();
        CountAllocations counter;
        measured();
        allocations += counter.count();
    }
    ReportAllocations(state, name, allocations);
}
// The same with nothing between the measured calls (and no pause of the timer).
template <class Measured>
void MeasureWithAllocations(benchmark::State& state, const char* name, Measured&& measured) {
    uint64_t allocations = 0;
    for (auto _ : state) {
        CountAllocations counter;
        measured();
        allocations += counter.count();
    }
    ReportAllocations(state, name, allocations);
}
}  // namespace bench_support
