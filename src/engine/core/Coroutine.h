// The coroutine support library, under the one name the engine uses: the standard <coroutine>
// where the C++ library has it, else the experimental one (older libc++, such as the browser
// build's). Either way the engine writes engine::coro::coroutine_handle and friends.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
