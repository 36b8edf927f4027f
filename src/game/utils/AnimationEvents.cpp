#include "game/utils/AnimationEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void AnimationEvents::OnCreate() {
    _animator = GetComponent<engine::Animator>();
}

void AnimationEvents::PlayEvent(const std::string& eventName) {
    if (debug) engine::Log::Info("Animation Event " + eventName + " played on " + object().name);
    onEventPlayed.Invoke(eventName);
    auto it = _actions.find(eventName);
    if (it == _actions.end()) return;
    // A callback may add or remove callbacks of this event (its own included): walk the list as
    // it was, without the ones removed meanwhile, whose targets may be gone by now.
    const HandlerSet<Handler<>>& live = it->second;
    const auto snapshot = live.Snapshot();
    if (!snapshot) return;
    for (const Handler<>& callback : *snapshot)
        if (live.Contains(callback)) callback();
}

void AnimationEvents::AddListener(const std::string& eventName, const Handler<>& callback) {
    _actions[eventName].Add(callback);
}

void AnimationEvents::RemoveListener(const std::string& eventName, const Handler<>& callback) {
    auto it = _actions.find(eventName);
    if (it != _actions.end()) it->second.Remove(callback);
}

size_t AnimationEvents::ListenerCount(const std::string& eventName) const {
    auto it = _actions.find(eventName);
    return it == _actions.end() ? 0 : it->second.size();
}

AnimationEvents::EventWait AnimationEvents::SetTriggerAndWaitEvent(std::string_view trigger,
                                                                   const std::string& eventName,
                                                                   float timeout) {
    engine::Require(_animator.get(), "AnimationEvents._animator").SetTrigger(trigger);
    return EventWait(*this, eventName, timeout);
}

// --- EventWait ---

namespace {
// The operation part of the wait's callback identity; the wait itself is the target.
constexpr std::uint64_t kWaitCallback = 1;
}  // namespace

AnimationEvents::EventWait::EventWait(AnimationEvents& events, const std::string& eventName,
                                      float timeout)
    : events_(events),
      eventName_(eventName),
      timeout_(timeout),
      // The frame the wait begins in counts, as the first pass of a frame-by-frame loop would.
      elapsed_(engine::Time::unscaledDeltaTime()) {}

AnimationEvents::EventWait::EventWait(EventWait&& other)
    : events_(other.events_),
      eventName_(other.eventName_),
      timeout_(other.timeout_),
      elapsed_(other.elapsed_),
      called_(other.called_) {
    if (other.registered_) {
        other.Unregister();
        Register();
    }
}

void AnimationEvents::EventWait::Register() {
    AnimationEvents* events = events_.get();
    if (!events) return;
    events->AddListener(eventName_, Handler<>(this, kWaitCallback, [this] { called_ = true; }));
    registered_ = true;
}

void AnimationEvents::EventWait::Unregister() noexcept {
    if (!registered_) return;
    registered_ = false;
    if (AnimationEvents* events = events_.get())
        events->RemoveListener(eventName_, Handler<>(this, kWaitCallback, {}));
}

bool AnimationEvents::EventWait::await_suspend(engine::Routine::Handle routine) {
    Register();
    engine::WaitUntil until([this] { return Over(); });
    return until.await_suspend(routine);
}

bool AnimationEvents::EventWait::Over() {
    if (called_) return true;
    if (timeout_ <= 0) return false;
    if (elapsed_ >= timeout_) return true;
    elapsed_ += engine::Time::unscaledDeltaTime();
    return false;
}

}  // namespace game
