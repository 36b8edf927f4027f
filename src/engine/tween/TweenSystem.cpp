// The tween pool and the per-frame step.
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine {

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<TweenSystem>()) return *s;
    return engine.AddSystem<TweenSystem>(engine);
}

Tween& TweenSystem::Create(Object& target, TweenValueKind kind, float duration) {
    // An empty free list doubles the pool, from 32 to 64 for example; the slots added are all
    // free, so back() below has one to give.
    if (free_.empty()) Reserve(std::max<size_t>(kPooledAtStart, 2 * pool_.size()));
    const uint32_t slot = free_.back();
    free_.pop_back();
    Tween& t = *pool_[slot];
    t.Reset();
    t.state_ = Tween::State::Running;
    t.target_ = target.handle();
    t.kind_ = kind;
    t.duration_ = t.playDuration_ = duration;
    // Recording this frame makes AfterUpdate skip the tween until the next one, even if it is
    // created before the step runs.
    t.startFrame_ = engine_.time().frameCount;
    order_.push_back(slot);
    return t;
}

void TweenSystem::Reserve(size_t tweens) {
    const size_t first = pool_.size();
    if (tweens <= first) return;
    pool_.reserve(tweens);
    free_.reserve(tweens);
    order_.reserve(tweens);
    for (size_t slot = first; slot < tweens; ++slot) {
        // Each tween sits behind its own pointer, so a Tween& stays valid when the vector grows.
        // The constructor is private, which rules out make_unique.
        pool_.push_back(std::unique_ptr<Tween>(new Tween()));
        pool_.back()->system_ = this;
        pool_.back()->slot_ = static_cast<uint32_t>(slot);
    }
    // The lowest slot is handed out first.
    for (size_t slot = tweens; slot-- > first;) free_.push_back(static_cast<uint32_t>(slot));
}

Tween* TweenSystem::Find(uint32_t slot, uint32_t generation) const {
    // A slot can be out of range in a handle, so it is checked before the pool is indexed.
    if (slot >= pool_.size()) return nullptr;
    Tween* t = pool_[slot].get();
    return t->generation_ == generation && t->IsActive() ? t : nullptr;
}

void TweenSystem::AfterUpdate() {
    const TimeState& time = engine_.time();
    // Tweens created from callbacks during this pass join the list behind it and wait a frame.
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        // Looked up by index each time, because a callback may create a tween and make order_
        // reallocate. The count was taken beforehand, and slots are removed only in Recycle, after
        // the loop.
        Tween& t = *pool_[order_[i]];
        if (!t.IsActive() || t.startFrame_ == time.frameCount) continue;
        try {
            t.Advance(t.realtime_ ? time.unscaledDeltaTime : time.deltaTime);
        } catch (...) {
            t.Fail(std::current_exception());
        }
    }
    Recycle();
}

void TweenSystem::Recycle() {
    size_t kept = 0;
    for (uint32_t slot : order_) {
        Tween& t = *pool_[slot];
        if (t.IsActive()) {
            // Live slots slide down over the ended ones in place: [4, 7, 2] with 7 ended becomes
            // [4, 2], which preserves creation order.
            order_[kept++] = slot;
            continue;
        }
        // Releasing the callables frees whatever they captured now, not when the slot is reused.
        t.get_ = nullptr;
        t.set_ = nullptr;
        t.onComplete_ = nullptr;
        t.onUpdate_ = nullptr;
        t.state_ = Tween::State::Free;
        // Moving the generation on makes handles to the ended tween fail Find once the slot is
        // reused.
        ++t.generation_;
        free_.push_back(slot);
    }
    order_.resize(kept);
}

int TweenSystem::Kill(const Object& target, bool complete) {
    Handle h = target.handle();
    int killed = 0;
    // Completions may create tweens; those are not the ones asked for.
    for (size_t i = 0, n = order_.size(); i < n; ++i) {
        Tween& t = *pool_[order_[i]];
        if (t.IsActive() && t.target_ == h) {
            // Killing leaves the slot in order_ until the next Recycle, so this can be called from
            // a callback while AfterUpdate is walking the list.
            t.Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    // The count is fixed first, so tweens created by completions survive; Kill itself ignores
    // those already ended.
    for (size_t i = 0, n = order_.size(); i < n; ++i) pool_[order_[i]]->Kill(complete);
}

int TweenSystem::CountOf(const Object& target) const {
    Handle h = target.handle();
    int count = 0;
    // Ended tweens stay listed until Recycle, hence the activity check.
    for (uint32_t slot : order_)
        if (pool_[slot]->IsActive() && pool_[slot]->target_ == h) ++count;
    return count;
}

size_t TweenSystem::activeCount() const {
    size_t count = 0;
    for (uint32_t slot : order_)
        if (pool_[slot]->IsActive()) ++count;
    return count;
}

}  // namespace engine
