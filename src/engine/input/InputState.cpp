/*
 * Turns queued raw pointer events into one frame's touch list and primary pointer. Advance()
 * retires last frame's ended touches, then applies events in order until Apply() refuses one; that
 * event and those behind it wait for the next frame. The primary pointer is finally copied from
 * its touch.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Time.h"

namespace engine {

Touch* InputState::Find(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

static bool IsOver(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

void InputState::Advance() {
    uint64_t frame = Time::frameCount();
    // A repeated call in the same frame must change nothing, or touches that ended this frame
    // would vanish before all readers saw them.
    if (advanced_ && frame == frame_) return;
    advanced_ = true;
    frame_ = frame;

    // Last frame's ended touches go; the rest start this frame standing still.
    std::erase_if(touches_, [](const Touch& t) { return IsOver(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    // Has to follow the erase above. Fingers still down don't inherit the primary role; only a
    // later Down assigns it.
    if (primaryId_ && !Find(*primaryId_)) primaryId_.reset();
    primary_.pressed = primary_.released = primary_.canceled = false;
    primary_.held = primaryId_.has_value();
    primary_.delta = Vector2::zero();

    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

    if (primaryId_) {
        // Find can't return null here: a stale id was reset above, and Apply() adds touches but
        // removes none.
        const Touch& t = *Find(*primaryId_);
        primary_.id = t.fingerId;
        primary_.position = t.position;
        primary_.delta = t.deltaPosition;
        primary_.pressed = t.phase == TouchPhase::Began;
        primary_.released = IsOver(t.phase);
        primary_.canceled = t.phase == TouchPhase::Canceled;
        primary_.held = !primary_.released;
        primary_.known = true;
        primary_.mouse = primaryIsMouse_;
    }
}

bool InputState::Apply(const PointerEvent& e) {
    Touch* t = Find(e.fingerId);
    switch (e.kind) {
        case Kind::Down:
            if (t && IsOver(t->phase)) return false;  // the same finger again: next frame
            if (t) {
                // A second press of a held finger: the platform lost a release; keep the touch.
                return Apply({Kind::Move, e.fingerId, e.position, e.mouse});
            }
            touches_.push_back({e.fingerId, e.position, Vector2::zero(), TouchPhase::Began});
            if (!primaryId_) {
                primaryId_ = e.fingerId;
                primaryIsMouse_ = e.mouse;
            }
            return true;
        case Kind::Move:
            if (!t) {
                // A hovering mouse moves the pointer while nothing is held.
                if (e.mouse && !primaryId_) {
                    primary_.delta += e.position - primary_.position;
                    primary_.position = e.position;
                    primary_.known = true;
                    primary_.mouse = true;
                }
                return true;
            }
            if (IsOver(t->phase)) return false;
            // A touch that has just begun has no movement yet: it simply starts where it is now.
            if (t->phase != TouchPhase::Began) {
                // Measured before position is overwritten, so moves within a frame add up: x going
                // 10, 14, 20 gives 4 + 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.position;
            return true;
        case Kind::Up:
        case Kind::Cancel:
            if (!t) return true;  // a release of a finger never seen down
            // Refusing keeps Began and Ended in separate frames. Down, Up, Down of one finger
            // queued together read as Began, Ended, Began over three frames.
            if (t->phase == TouchPhase::Began || IsOver(t->phase)) return false;
            if (e.kind == Kind::Up) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                // The event's position is ignored: a canceled touch stays where it was last seen.
                t->phase = TouchPhase::Canceled;
            }
            return true;
    }
    return true;
}

int InputState::touchCount() const {
    // The setting filters only what is reported; the other fingers are still tracked in touches_.
    if (multiTouch_) return static_cast<int>(touches_.size());
    return primaryId_ ? 1 : 0;
}

const Touch& InputState::touch(int index) const {
    int count = touchCount();
    if (index < 0 || index >= count)
        throw IndexOutOfRangeError("Touch index " + std::to_string(index) + " is out of range (" +
                                   std::to_string(count) + " touches)");
    if (multiTouch_) return touches_[static_cast<size_t>(index)];
    // The primary touch needn't come first: fingers 1 and 2 go down, 1 lifts, later 3 goes down,
    // and the list is 2, 3 with 3 primary.
    for (const Touch& t : touches_)
        if (t.fingerId == *primaryId_) return t;
    throw IndexOutOfRangeError("The primary touch is missing");
}

}  // namespace engine
