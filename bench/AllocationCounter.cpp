#include "AllocationCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace bench_support {
thread_local bool g_counting = false;
thread_local uint64_t g_allocations = 0;
thread_local int64_t g_liveBytes = 0;
thread_local int64_t g_peakBytes = 0;
}  // namespace bench_support

namespace {
// Blocks are counted by their usable size, so a free subtracts exactly what the allocation
// added (a block freed on another thread only skews that thread's count).
void Freed(void* p) {
    if (p) bench_support::g_liveBytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (bench_support::g_counting) ++bench_support::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        bench_support::g_liveBytes += static_cast<int64_t>(malloc_usable_size(p));
        if (bench_support::g_liveBytes > bench_support::g_peakBytes)
            bench_support::g_peakBytes = bench_support::g_liveBytes;
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    Freed(p);
}
void operator delete[](void* p) noexcept {
    Freed(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Freed(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Freed(p);
}
