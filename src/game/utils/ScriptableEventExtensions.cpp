/*
 * Ends a routine's wait through a flag: the event's handler sets it and a WaitUntil polls it.
 */
#include "game/utils/ScriptableEventExtensions.h"

namespace game {

namespace {
// The operation part of the handler's identity; the wait's state is the target.
constexpr std::uint64_t kCalledHandler = 1;
}  // namespace

EventCalledWait::EventCalledWait(const ScriptableEvent& ev) : state_(std::make_shared<State>()) {
    // A strong capture would let the handler keep the state, and so its own subscription, alive.
    std::weak_ptr<State> weak = state_;
    state_->subscription.Start(ev.OnInvoked(), Handler<>(state_.get(), kCalledHandler, [weak] {
                                   if (std::shared_ptr<State> state = weak.lock()) {
                                       state->called = true;
                                       state->subscription.Stop();
                                   }
                               }));
}

bool EventCalledWait::await_suspend(engine::Routine::Handle routine) {
    // The raw pointer holds because the awaited object, which owns the state, outlives the
    // suspension.
    engine::WaitUntil until([state = state_.get()] { return state->called; });
    return until.await_suspend(routine);
}

}  // namespace game
