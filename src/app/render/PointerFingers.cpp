/*
 * Turns mouse and touch events into the numbered fingers the game's InputState works with. The
 * mouse is a single held flag; a touch takes a slot in a fixed array, and its finger id is the
 * slot's index plus one. A press claims the flag or a slot, moves and releases look it up again,
 * and an event that finds no held finger changes nothing. CancelAll empties both at once.
 */
#include "app/render/PointerFingers.h"

#include <algorithm>

#include "engine/input/InputState.h"

namespace app {

void PointerFingers::MouseDown(const ViewportPoint& p, engine::InputState& input) {
    if (mouseHeld_ || !p.inside) return;
    mouseHeld_ = true;
    input.MouseDown(p.position);
}

void PointerFingers::MouseMove(const ViewportPoint& p, engine::InputState& input) {
    // While held, the mouse keeps reporting even when the point is no longer inside, so a drag
    // that leaves the viewport goes on.
    if (mouseHeld_ || p.inside) input.MouseMove(p.position);
}

void PointerFingers::MouseUp(const ViewportPoint& p, engine::InputState& input) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    input.MouseUp(p.position);
}

int PointerFingers::Find(int64_t device, int64_t touch) const {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].held && touches_[i].device == device && touches_[i].touch == touch)
            return static_cast<int>(i) + 1;
    // Slot ids start at 1, so 0 is free to mean "not held" and callers can test the result as a
    // condition.
    return 0;
}

void PointerFingers::TouchDown(int64_t device, int64_t touch, const ViewportPoint& p,
                               engine::InputState& input) {
    // A second press of a touch already held is dropped, so one touch can't take two slots.
    if (Find(device, touch) || !p.inside) return;
    const auto free =
        std::find_if(touches_.begin(), touches_.end(), [](const HeldTouch& t) { return !t.held; });
    // The lowest free slot wins: with fingers 1 and 2 held, lifting 1 makes the next touch finger
    // 1 again.
    if (free == touches_.end()) return;
    *free = {device, touch, true};
    input.PointerDown(static_cast<int>(free - touches_.begin()) + 1, p.position);
}

void PointerFingers::TouchMove(int64_t device, int64_t touch, const ViewportPoint& p,
                               engine::InputState& input) {
    if (const int id = Find(device, touch)) input.PointerMove(id, p.position);
}

void PointerFingers::TouchUp(int64_t device, int64_t touch, const ViewportPoint& p,
                             engine::InputState& input) {
    if (const int id = Find(device, touch)) {
        touches_[static_cast<size_t>(id - 1)].held = false;
        input.PointerUp(id, p.position);
    }
}

void PointerFingers::TouchCancel(int64_t device, int64_t touch, engine::InputState& input) {
    if (const int id = Find(device, touch)) {
        touches_[static_cast<size_t>(id - 1)].held = false;
        input.PointerCancel(id);
    }
}

void PointerFingers::CancelAll(engine::InputState& input) {
    if (mouseHeld_) {
        mouseHeld_ = false;
        input.PointerCancel(engine::InputState::kMouseFingerId);
    }
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].held) {
            touches_[i].held = false;
            input.PointerCancel(static_cast<int>(i) + 1);
        }
}

int PointerFingers::heldCount() const {
    return (mouseHeld_ ? 1 : 0) +
           static_cast<int>(std::count_if(touches_.begin(), touches_.end(),
                                          [](const HeldTouch& t) { return t.held; }));
}

}  // namespace app
