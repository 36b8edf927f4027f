// Routines: C++20 coroutines started on a component, resumed by the engine once per frame (or
// after a physics step) when what they wait for has come. Write them as member functions that
// return Routine and co_await one of the waits below:
//
//   engine::Routine Blink::Run() {
//       co_await engine::WaitSeconds(0.5f);    // scaled game time
//       co_await engine::NextFrame();
//       co_await Other();                      // runs Other to its end first
//   }
//   StartRoutine(Run());                       // the first segment runs inside this call
//
// A routine stops when its object is deactivated or destroyed, or when stopped by hand; not when
// its component is disabled. An exception escaping a routine is logged and ends that routine.
//
// Routine frames come from a pool that keeps the frames of ended routines for the next ones, so
// starting a routine in a race's frames (a freeze frame on a hit) allocates nothing once the
// pool has warmed up; each thread has its pool, whose first block its first routine takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {
// Routine frames: recycled by size, carved from large blocks that live for the process.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, FixedStep, Until, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double until = 0;      // Seconds / RealSeconds: the clock value to reach
    uint64_t mark = 0;     // the frame or physics step count when the wait began
    uint64_t routine = 0;  // Routine: the id waited for
    std::function<bool()> condition;
};

// Identifies a started routine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        template <class A>
        decltype(auto) await_transform(A&& a) {
            return std::forward<A>(a);
        }
        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// co_await on a Routine starts it on the same component and waits for its end.
struct Routine::promise_type::ChildAwaiter {
    promise_type* parent;
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(coro::coroutine_handle<promise_type>) noexcept;
    void await_resume() const noexcept {}
};
inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {this, std::move(child)};
}

namespace detail {
template <class Derived>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    bool await_suspend(Routine::Handle h) {
        static_cast<Derived*>(this)->Fill(h.promise().wait);
        return true;
    }
};
uint64_t CurrentFrame();
uint64_t CurrentFixedStep();
double CurrentGameTime();
double CurrentRealTime();
}  // namespace detail

// Seconds of scaled game time; frozen while the time scale is 0. Never resumes in the frame it
// began.
struct WaitSeconds : detail::WaitAwaiter<WaitSeconds> {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void Fill(WaitRequest& w) const {
        w.kind = WaitKind::Seconds;
        w.until = detail::CurrentGameTime() + seconds;
        w.mark = detail::CurrentFrame();
    }
};

// Seconds of real time, whatever the time scale.
struct WaitSecondsRealtime : detail::WaitAwaiter<WaitSecondsRealtime> {
    float seconds;
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    void Fill(WaitRequest& w) const {
        w.kind = WaitKind::RealSeconds;
        w.until = detail::CurrentRealTime() + seconds;
        w.mark = detail::CurrentFrame();
    }
};

// Resumes in the next frame's routine phase.
struct NextFrame : detail::WaitAwaiter<NextFrame> {
    void Fill(WaitRequest& w) const {
        w.kind = WaitKind::NextFrame;
        w.mark = detail::CurrentFrame();
    }
};

// Resumes right after the next physics step (with its contacts) has run.
struct WaitFixedStep : detail::WaitAwaiter<WaitFixedStep> {
    void Fill(WaitRequest& w) const {
        w.kind = WaitKind::FixedStep;
        w.mark = detail::CurrentFixedStep();
    }
};

// Checked once per frame in the routine phase, from the next frame on.
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void Fill(WaitRequest& w) {
        w.kind = WaitKind::Until;
        w.condition = std::move(condition);
        w.mark = detail::CurrentFrame();
    }
};

// Waits for an already started routine to end (at once if it has ended or is unknown).
struct WaitRoutine {
    RoutineHandle routine;
    explicit WaitRoutine(RoutineHandle r) : routine(r) {}
    bool await_ready() const noexcept;
    bool await_suspend(Routine::Handle h) noexcept {
        h.promise().wait.kind = WaitKind::Routine;
        h.promise().wait.routine = routine.id;
        return true;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
