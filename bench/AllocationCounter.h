// Counts heap allocations made while a benchmark measures, so budgets of "no allocation per
// steady frame" can be read off the counters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench_support {
extern thread_local bool g_counting;
extern thread_local uint64_t g_allocations;

struct CountAllocations {
    CountAllocations() {
        g_allocations = 0;
        g_counting = true;
    }
    ~CountAllocations() { g_counting = false; }
    uint64_t count() const { return g_allocations; }
};
}  // namespace bench_support
