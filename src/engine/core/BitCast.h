// std::bit_cast for libraries that lack it (the browser build's libc++): the bits of one
// trivially copyable value as another type of the same size.
#pragma once

#include <type_traits>

namespace engine {

template <class To, class From>
[[nodiscard]] constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace engine
