#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PUPLINE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PUPLINE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PUPLINE_POISON(p, n) ((void)(p), (void)(n))
#define PUPLINE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace detail {
namespace {
// Frames are rounded up to whole granules; each size class keeps a list of free frames. Larger
// frames than the classes cover go to the heap. Blocks are chained from the pool, so they stay
// reachable (and are never freed) for the life of its thread. One pool a thread: an engine and
// its routines live on the thread that steps it, so engines stepped side by side on several
// threads never share a free list.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    FreeFrame* free[kClasses];
    char* bump;
    std::size_t left;
    void* blocks;  // the newest block; each block's first word points to the one before
};
constinit thread_local FramePool g_frames{};

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls == 0 || cls > kClasses) return ::operator new(size);
    FramePool& pool = g_frames;
    const std::size_t bytes = cls * kGranule;
    if (FreeFrame* f = pool.free[cls - 1]) {
        PUPLINE_UNPOISON(f, bytes);
        pool.free[cls - 1] = f->next;
        return f;
    }
    if (pool.left < bytes) {
        // What is left of the old block stays unused.
        char* block = static_cast<char*>(::operator new(kBlockBytes));
        *reinterpret_cast<void**>(block) = pool.blocks;
        pool.blocks = block;
        pool.bump = block + kGranule;
        pool.left = kBlockBytes - kGranule;
    }
    void* frame = pool.bump;
    pool.bump += bytes;
    pool.left -= bytes;
    return frame;
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (cls == 0 || cls > kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_frames.free[cls - 1];
    g_frames.free[cls - 1] = f;
    // A frame used after its routine ended is still caught in sanitized builds.
    PUPLINE_POISON(reinterpret_cast<char*>(f) + sizeof(FreeFrame),
                   cls * kGranule - sizeof(FreeFrame));
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    h.promise().owner = &owner;
    if (spare_.empty()) {
        entries_.push_back(std::make_unique<Entry>(Entry{nextId_++, h, &owner}));
        // Room for every entry there is, so setting ended ones aside never allocates.
        spare_.reserve(entries_.size());
    } else {
        entries_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        *entries_.back() = Entry{nextId_++, h, &owner};
    }
    Entry& e = *entries_.back();
    ++owner.routineCount_;
    RoutineHandle result{e.id};
    Resume(e);
    return result;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
    for (const auto& e : entries_)
        if (e->id == id && !e->finished) return e.get();
    return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.id != 0 && FindEntry(h.id) != nullptr;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (Entry* e = FindEntry(h.id)) Finish(*e);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.owner == &owner && !e.finished) Finish(e);
    }
}

// Marks the routine ended; its frame is destroyed now, or when it next suspends if it is the
// one running (a routine may stop itself).
void RoutineScheduler::Finish(Entry& e) {
    if (e.finished) return;
    e.finished = true;
    --e.owner->routineCount_;
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const WaitRequest& w = e.handle.promise().wait;
    const TimeState& t = Time::State();
    switch (w.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::Seconds:
            return t.frameCount > w.mark && t.time + 1e-6 >= w.until;
        case WaitKind::RealSeconds:
            return t.frameCount > w.mark && t.realtimeSinceStartup + 1e-6 >= w.until;
        case WaitKind::NextFrame:
            return t.frameCount > w.mark;
        case WaitKind::FixedStep:
            return false;
        case WaitKind::Until: {
            if (t.frameCount <= w.mark) return false;
            bool ok = false;
            Engine::Guard("WaitUntil condition", e.owner,
                          [&] { ok = !w.condition || w.condition(); });
            return ok;
        }
        case WaitKind::Routine:
            return FindEntry(w.routine) == nullptr;
    }
    return true;
}

void RoutineScheduler::Resume(Entry& e) {
    Routine::promise_type& p = e.handle.promise();
    p.wait.kind = WaitKind::None;
    p.wait.condition = nullptr;
    e.running = true;
    ++resumeDepth_;
    e.handle.resume();
    --resumeDepth_;
    e.running = false;
    if (p.error) {
        std::exception_ptr err = std::exchange(p.error, nullptr);
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in routine on '") + e.owner->object().name +
                       "': " + ex.what());
        } catch (...) {
            Log::Error("Exception in routine on '" + e.owner->object().name + "'");
        }
    }
    if (e.handle.done() || e.finished) {
        bool wasFinished = e.finished;
        if (!wasFinished) {
            e.finished = true;
            --e.owner->routineCount_;
        }
        e.handle.destroy();
        e.handle = {};
        // Parents awaiting this routine continue at once.
        if (!wasFinished) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                Entry& w = *entries_[i];
                if (!w.finished && !w.running && w.handle &&
                    w.handle.promise().wait.kind == WaitKind::Routine &&
                    w.handle.promise().wait.routine == e.id)
                    Resume(w);
            }
        }
    }
}

void RoutineScheduler::ResumeFrame() {
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.finished || e.running || !e.handle) continue;
        if (e.handle.promise().wait.kind == WaitKind::FixedStep) continue;
        if (Ready(e)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    uint64_t step = Time::State().fixedStepCount;
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.finished || e.running || !e.handle) continue;
        const WaitRequest& w = e.handle.promise().wait;
        if (w.kind == WaitKind::FixedStep && step > w.mark) Resume(e);
    }
}

void RoutineScheduler::Compact() {
    if (resumeDepth_ > 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->finished && !entries_[i]->running)
            spare_.push_back(std::move(entries_[i]));
        else
            entries_[kept++] = std::move(entries_[i]);
    }
    entries_.resize(kept);
}

// co_await on a Routine: start it on the same owner; suspend unless it ended at once.
bool Routine::promise_type::ChildAwaiter::await_suspend(
    coro::coroutine_handle<promise_type>) noexcept {
    RoutineScheduler& s = *parent->scheduler;
    RoutineHandle h = s.Start(*parent->owner, std::move(child));
    if (!s.IsRunning(h)) return false;
    parent->wait.kind = WaitKind::Routine;
    parent->wait.routine = h.id;
    return true;
}

bool WaitRoutine::await_ready() const noexcept {
    Engine* e = Engine::CurrentOrNull();
    return !e || !e->routines().IsRunning(routine);
}

}  // namespace engine
