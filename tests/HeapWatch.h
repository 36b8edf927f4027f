// Counts the heap allocations made while a piece of code runs, through AddressSanitizer's
// allocation hooks (the test build's allocator; no operator new of our own). Builds without them
// can't count: tests then skip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
#define PUPLINE_HEAP_HOOKS 1
#endif

namespace testing_support {

class HeapWatch {
public:
    // Whether allocations can be counted here. Hooks can't be taken away again: they are
    // installed once for the process, on the first call.
    [[nodiscard]] static bool Available() {
#ifdef PUPLINE_HEAP_HOOKS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
        return installed;
#else
        return false;
#endif
    }

    // The allocations `f` makes on this thread.
    template <class F>
    static uint64_t Count(F&& f) {
        allocations_ = 0;
        counting_ = true;
        std::forward<F>(f)();
        counting_ = false;
        return allocations_;
    }

private:
    [[maybe_unused]] static void OnMalloc(const volatile void*, size_t) {
        if (counting_) ++allocations_;
    }
    [[maybe_unused]] static void OnFree(const volatile void*) {}

    static inline thread_local bool counting_ = false;
    static inline thread_local uint64_t allocations_ = 0;
};

}  // namespace testing_support
