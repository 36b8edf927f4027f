// The input system: collects raw pointer events from the platform (or from tests and bots) and,
// at the start of each frame, turns those queued so far into that frame's touches and primary
// pointer state, which Input reads.
//
// Frame rules:
// - A touch goes through Began, then Moved or Stationary frames, then Ended (or Canceled), each
//   its own frame. Several moves queued within one frame merge into one (the deltas add up).
// - Nothing queued is lost: a press and release queued in the same frame give a Began frame and
//   then an Ended frame. When an event can't take effect in this frame (it would end a touch that
//   began this frame, or reuse a finger id that ended this frame), it and every later event wait
//   for the next frame, so events keep their order.
// - The primary pointer is the first finger to go down while none is held; it stays primary until
//   it is lifted. Its press is mouse button 0, and the position it was last seen at is
//   mousePosition.
// - The desktop mouse is finger 0: a mouse press, drag and release is touch 0, so code that reads
//   touches works with the mouse. Mouse moves with no button held only move mousePosition.
//
// Every raw event enters through Queue, where an observer (a replay being recorded) sees it as
// it is queued; a window, a bot or a replay played back all queue the same way.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

// The primary pointer in this frame.
struct PrimaryPointer {
    int id = 0;
    Vector2 position;
    Vector2 delta;          // movement this frame
    bool pressed = false;   // went down this frame
    bool held = false;      // down (from the pressed frame until the frame before release)
    bool released = false;  // lifted or cancelled this frame
    bool canceled = false;  // the release was a cancellation
    bool known = false;     // a position has been seen (a press, or a hovering mouse)
    bool mouse = false;     // the desktop mouse, which keeps hovering when no button is held
};

// One raw pointer event as the platform (or a bot) gave it.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int fingerId = 0;
    Vector2 position;    // pixels, bottom-left origin; zero for a cancel
    bool mouse = false;  // the desktop mouse rather than a touch

    bool operator==(const PointerEvent&) const = default;
};

// Sees every raw event as it is queued (recording a replay). Called on the frame's path: an
// observer allocates nothing per event.
class PointerEventObserver {
public:
    virtual ~PointerEventObserver() = default;
    virtual void OnPointerEvent(const PointerEvent& event) = 0;
};

class InputState : public System {
public:
    static constexpr int kMouseFingerId = 0;
    using Kind = PointerEvent::Kind;

    // --- Raw events, queued for the next frame (or a later one; see the frame rules) ---
    void Queue(const PointerEvent& event) {
        queue_.push_back(event);
        if (observer_) observer_->OnPointerEvent(event);
    }
    void PointerDown(int fingerId, Vector2 position) {
        Queue({Kind::Down, fingerId, position, false});
    }
    void PointerMove(int fingerId, Vector2 position) {
        Queue({Kind::Move, fingerId, position, false});
    }
    void PointerUp(int fingerId, Vector2 position) { Queue({Kind::Up, fingerId, position, false}); }
    // The platform took the touch away (a system gesture, the app losing focus).
    void PointerCancel(int fingerId) { Queue({Kind::Cancel, fingerId, {}, false}); }
    void MouseDown(Vector2 position) { Queue({Kind::Down, kMouseFingerId, position, true}); }
    void MouseMove(Vector2 position) { Queue({Kind::Move, kMouseFingerId, position, true}); }
    void MouseUp(Vector2 position) { Queue({Kind::Up, kMouseFingerId, position, true}); }
    // The one observer of the queue (nullptr: none); not owned, it must outlive its watch.
    void SetObserver(PointerEventObserver* observer) { observer_ = observer; }
    [[nodiscard]] PointerEventObserver* observer() const { return observer_; }
    // A press and release at one point: a Began frame, then an Ended frame.
    void Tap(int fingerId, Vector2 position) {
        PointerDown(fingerId, position);
        PointerUp(fingerId, position);
    }
    // Raw events still waiting to take effect.
    size_t pendingCount() const { return queue_.size(); }

    // --- This frame's view ---
    // Builds this frame's view from the queue; runs once per engine frame, whoever calls it first
    // (the engine's BeginFrame, or a system that reads input in its own BeginFrame).
    void Advance();
    void BeginFrame() override { Advance(); }

    // Reported touches (see Input::touchCount for multi-touch off).
    int touchCount() const;
    const Touch& touch(int index) const;  // throws IndexOutOfRangeError
    const PrimaryPointer& primary() const { return primary_; }

    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

private:
    // False when the event has to wait for the next frame.
    bool Apply(const PointerEvent& e);
    Touch* Find(int fingerId);
    void RefreshPrimary();

    std::vector<PointerEvent> queue_;
    PointerEventObserver* observer_ = nullptr;
    std::vector<Touch> touches_;  // in the order they began
    std::optional<int> primaryId_;
    bool primaryIsMouse_ = false;
    PrimaryPointer primary_;
    bool multiTouch_ = true;
    uint64_t frame_ = 0;
    bool advanced_ = false;
};

}  // namespace engine
