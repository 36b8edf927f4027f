#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace bench_support {
thread_local bool g_counting = false;
thread_local uint64_t g_allocations = 0;
}  // namespace bench_support

void* operator new(std::size_t size) {
    if (bench_support::g_counting) ++bench_support::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
