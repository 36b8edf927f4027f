// AnimationEvents: the receiver of an object's named animation events. A clip event
// {"name": "PlayEvent", "argument": "Open"} reaches PlayEvent("Open"), which logs it on request,
// raises the designer-wired onEventPlayed and calls the callbacks other components registered
// for that name. Code can also set a trigger on the object's Animator and wait in a routine for
// the event that follows it:
//
//   co_await lid->SetTriggerAndWaitEvent("Open", "Opened", 2.0f);
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/animation/Animator.h"
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/Handler.h"
#include "game/framework/HandlerSet.h"

namespace game {

class AnimationEvents : public engine::Component {
public:
    class EventWait;

    // Raised with the name of every played event, before the registered callbacks.
    engine::ActionList<const std::string&> onEventPlayed;
    bool debug = false;

    void OnCreate() override;

    void PlayEvent(const std::string& eventName);

    // Adds the callback to the event's list unless the same one (same target and operation, see
    // Handler.h) is there already; a callback added twice is called once per event.
    void AddListener(const std::string& eventName, const Handler<>& callback);
    void RemoveListener(const std::string& eventName, const Handler<>& callback);
    template <class Target, class Method>
    void AddListener(const std::string& eventName, Target* target, Method method) {
        AddListener(eventName, Handler<>(target, method));
    }
    template <class Target, class Method>
    void RemoveListener(const std::string& eventName, Target* target, Method method) {
        RemoveListener(eventName, Handler<>(target, method));
    }

    // Sets `trigger` on the Animator found beside this component (the engine's null-reference
    // error without one) and returns a wait that ends when `eventName` is next played or, with a
    // `timeout` above 0, once that many seconds of unscaled frame time have passed. The wait
    // says nothing about which of the two ended it. Its callback goes when the wait ends or its
    // routine is stopped.
    [[nodiscard]] EventWait SetTriggerAndWaitEvent(std::string_view trigger,
                                                   const std::string& eventName, float timeout = 0);

    // The callbacks registered for an event (0 for a name never used).
    [[nodiscard]] size_t ListenerCount(const std::string& eventName) const;

    engine::Ref<engine::Animator> _animator;

private:
    std::unordered_map<std::string, HandlerSet<Handler<>>> _actions;
};

// What SetTriggerAndWaitEvent returns; co_await it in a routine. It registers its callback when
// the routine starts waiting on it and removes it when destroyed, which is also what happens to
// it when the routine running it is stopped, so no callback outlives the routine's frame.
class [[nodiscard]] AnimationEvents::EventWait {
public:
    EventWait(AnimationEvents& events, const std::string& eventName, float timeout);
    // The compiler may move the wait into the routine's frame on co_await.
    EventWait(EventWait&& other);
    ~EventWait() { Unregister(); }
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;
    EventWait& operator=(EventWait&&) = delete;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(engine::Routine::Handle routine);
    void await_resume() const noexcept {}

private:
    // Checked once a frame from the frame after the wait began.
    bool Over();
    void Register();
    void Unregister() noexcept;

    engine::Ref<AnimationEvents> events_;
    std::string eventName_;
    float timeout_;
    float elapsed_;
    bool called_ = false;
    bool registered_ = false;
};

}  // namespace game
