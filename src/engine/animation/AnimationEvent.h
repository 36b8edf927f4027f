// Timed events of animation states and clips, shared by Animator and ClipPlayer: which events a
// playhead crosses in one step, and how an event reaches the components of the playing object.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Operation.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

// An event placed at `time` seconds into a state or clip. It calls the operation named `name`
// (as registered with the type registry) on the playing object's components.
struct AnimationEvent {
    float time = 0;
    std::string name{};
    ArgValue argument{};  // empty: the operation is called without one
};

// Which clock drives a player.
enum class AnimationUpdateMode { Scaled, Unscaled };

inline float AnimationDeltaTime(const TimeState& time, AnimationUpdateMode mode) {
    return mode == AnimationUpdateMode::Unscaled ? time.unscaledDeltaTime : time.deltaTime;
}

// Delivers an event from the player `source`: calls the operation named `event.name` with the
// event's argument on every enabled component of the source's object whose registered type
// (the engine's, Engine::types) has one, in component order, then invokes `onEvent` with the name.
// A receiver that throws is logged and the others still get the event. An event that nothing
// receives logs a warning (usually a misspelt name in content).
void DeliverAnimationEvent(Component& source, const AnimationEvent& event,
                           ActionList<const std::string&>& onEvent);

// Calls fire(event) for every event that a playhead moving forward from `from` to `to` seconds
// crosses: events in (from, to], or [from, to] when `includeFrom` (the first step after a start,
// so that events at time 0 fire). A looping playhead of positive `length` meets every event once
// per pass (an event at `length` and one at 0 fire at the same wrap, in that order). Within a pass
// events fire in list order, so list them by time. Stops early, returning false, when fire
// returns false (the player was restarted or stopped by a receiver).
template <class Fire>
bool ForEachCrossedEvent(const std::vector<AnimationEvent>& events, double from, double to,
                         double length, bool loop, bool includeFrom, Fire&& fire) {
    if (events.empty() || to < from) return true;
    auto crossed = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!loop || length <= 0) {
        for (size_t i = 0; i < events.size(); ++i)
            if (crossed(events[i].time) && !fire(events[i])) return false;
        return true;
    }
    const auto firstPass = static_cast<long long>(std::floor(from / length));
    const auto lastPass = static_cast<long long>(std::floor(to / length));
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        const double passStart = static_cast<double>(pass) * length;
        for (size_t i = 0; i < events.size(); ++i) {
            const float t = events[i].time;
            if (t < 0 || t > length) continue;  // never under a looping playhead
            if (crossed(passStart + t) && !fire(events[i])) return false;
        }
    }
    return true;
}

}  // namespace engine
