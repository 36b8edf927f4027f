// Waits on data-bank events for routines:
//
//   co_await ScriptableEventExtensions::WaitEventCalled(*levelLoaded);
#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "game/framework/ScriptableEvent.h"
#include "game/framework/Subscription.h"

namespace game {

// A wait that ends on the first frame check after its event was invoked. It subscribes when
// made and is unsubscribed once the event came or when it is destroyed (its routine ended or was
// stopped), whichever is first.
class [[nodiscard]] EventCalledWait {
public:
    explicit EventCalledWait(const ScriptableEvent& ev);
    EventCalledWait(EventCalledWait&&) noexcept = default;
    EventCalledWait& operator=(EventCalledWait&&) noexcept = default;
    EventCalledWait(const EventCalledWait&) = delete;
    EventCalledWait& operator=(const EventCalledWait&) = delete;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(engine::Routine::Handle routine);
    void await_resume() const noexcept {}

    [[nodiscard]] bool called() const { return state_->called; }

private:
    // Shared with nobody: the handler holds it weakly, so a handler still being notified after
    // the wait is gone (the event's notification walks a snapshot) finds nothing to write to.
    struct State {
        bool called = false;
        Subscription<InvokedEvent> subscription;
    };
    std::shared_ptr<State> state_;
};

class ScriptableEventExtensions {
public:
    ScriptableEventExtensions() = delete;

    [[nodiscard]] static EventCalledWait WaitEventCalled(const ScriptableEvent& ev) {
        return EventCalledWait(ev);
    }
};

}  // namespace game
