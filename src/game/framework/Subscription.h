// Subscription<Event>: one handler subscribed to one keyed event, remembered so that it can be
// unsubscribed from the same key later, even if the asset it came from has been destroyed or
// renamed meanwhile. Listener components hold one; its destructor unsubscribes, so the stores
// never keep a handler of a destroyed component.
#pragma once

#include <optional>
#include <utility>

namespace game {

template <class Event>
class Subscription {
public:
    using HandlerType = typename Event::HandlerType;

    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Stop(); }

    // Subscribes h to event, after unsubscribing whatever was subscribed before.
    void Start(Event event, HandlerType h) {
        Stop();
        event.Subscribe(h);
        active_.emplace(std::move(event), std::move(h));
    }
    void Stop() {
        if (!active_) return;
        auto [event, h] = std::move(*active_);
        active_.reset();
        event.Unsubscribe(h);
    }
    [[nodiscard]] bool active() const { return active_.has_value(); }

private:
    std::optional<std::pair<Event, HandlerType>> active_;
};

}  // namespace game
