/*
 * Feeds scripted pointer events to the input system and checks what a component reads back, frame
 * by frame. Events are queued on InputState, a Step turns them into one frame of button and touch
 * state, and the probe's OnUpdate writes that state down as a line of text for comparison. Phases
 * of one finger that cannot share a frame are spread over later frames, which is why scripts
 * contain frames without events. Touch and mouse events go through the same queue, and an observer
 * can record them there for queuing again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TouchPhaseName.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::TouchPhaseName;

namespace {

// What game code sees in OnUpdate, one line per frame: the button state (down/held/up or -),
// then every reported touch as id:phase@x,y with its delta when it moved.
struct InputProbe : Component {
    std::vector<std::string> frames;
    void OnUpdate() override {
        std::ostringstream s;
        // Down and up are asked before held, so that a frame with a press or release shows that
        // change even if the button also reads as held.
        if (Input::GetMouseButtonDown(0))
            s << "down";
        else if (Input::GetMouseButtonUp(0))
            s << "up";
        else if (Input::GetMouseButton(0))
            s << "held";
        else
            s << "-";
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            s << " " << t.fingerId << ":" << TouchPhaseName(t.phase) << "@" << t.position.x << ","
              << t.position.y;
            // The delta is written only when it is not zero, which keeps the lines for resting
            // touches short.
            if (t.deltaPosition.sqrMagnitude() > 0)
                s << "+" << t.deltaPosition.x << "," << t.deltaPosition.y;
        }
        frames.push_back(s.str());
    }
};
}  // namespace

class InputTest : public EngineTest {
protected:
    // Members are initialised in order, after the base class that supplies the engine, so the
    // input system exists before the probe does.
    InputState& input = engine.AddSystem<InputState>();
    InputProbe& probe = Create("probe").AddComponent<InputProbe>();

    // Runs one frame per entry: queues that frame's events, then steps.
    void Play(const std::vector<std::function<void(InputState&)>>& frames) {
        for (const auto& queue : frames) {
            // An empty entry is a frame without new events. It is still stepped, because releases
            // held over from earlier frames appear there.
            if (queue) queue(input);
            Step();
        }
    }
};

namespace {
// The frames and the expected lines run in parallel: one step writes one line, so both lists must
// have the same length.
struct EventScript {
    const char* name;
    std::vector<std::function<void(InputState&)>> frames;
    std::vector<std::string> expected;
};
}  // namespace

TEST_F(InputTest, QueuedEventsBecomeFramesWithoutLosingAny) {
    const std::vector<EventScript> scripts = {
        {"tap in one frame",
         {[](InputState& in) {
              // Press and release are queued together, but a frame shows one phase per finger. The
              // press is reported first and the release waits for the next frame, so a quick tap
              // cannot go unseen.
              in.Tap(0, {10, 20});
          },
          nullptr, nullptr},
         {"down 0:began@10,20", "up 0:ended@10,20", "-"}},
        {"moves within a frame merge; a rest is stationary",
         {[](InputState& in) {
              in.PointerDown(3, {10, 20});
          },
          [](InputState& in) {
              // Two moves become one: from (10,20) by way of (15,20) to (20,24) gives a single
              // delta of (10,4).
              in.PointerMove(3, {15, 20});
              in.PointerMove(3, {20, 24});
          },
          nullptr,
          [](InputState& in) {
              // The release lands away from the last position, so the ended touch carries a delta
              // of its own, 25 - 20 = 5 in x.
              in.PointerUp(3, {25, 24});
          },
          nullptr},
         {"down 3:began@10,20", "held 3:moved@20,24+10,4", "held 3:still@20,24",
          "up 3:ended@25,24+5,0", "-"}},
        {"press, move and release in one frame: the move joins the press",
         {[](InputState& in) {
              // The move is folded into the press, which begins at (30,10) with no delta; the
              // release still waits one frame.
              in.PointerDown(0, {10, 10});
              in.PointerMove(0, {30, 10});
              in.PointerUp(0, {30, 10});
          },
          nullptr, nullptr},
         {"down 0:began@30,10", "up 0:ended@30,10", "-"}},
        {"a double tap in one frame gives two presses",
         {[](InputState& in) {
              // Two taps are four phases of the same finger and take four frames, so the second
              // press is not merged with the first.
              in.Tap(0, {5, 5});
              in.Tap(0, {6, 6});
          },
          nullptr, nullptr, nullptr, nullptr},
         {"down 0:began@5,5", "up 0:ended@5,5", "down 0:began@6,6", "up 0:ended@6,6", "-"}},
        {"a cancelled touch releases the button",
         {[](InputState& in) {
              // A cancel carries no position, so the touch ends where it was last seen, at
              // (50,60), and the button reads as released.
              in.PointerDown(1, {50, 60});
          },
          [](InputState& in) { in.PointerCancel(1); }, nullptr},
         {"down 1:began@50,60", "up 1:canceled@50,60", "-"}},
        {"a release of a finger never pressed is dropped",
         {[](InputState& in) {
              in.PointerUp(7, {1, 1});
              in.PointerMove(7, {2, 2});
          },
          nullptr},
         {"-", "-"}},
    };
    for (const EventScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // Only the recorded lines are cleared; the input system is shared by all scripts. Each
        // script therefore has to end with no finger down and nothing pending, or it would disturb
        // the next.
        probe.frames.clear();
        Play(script.frames);
        EXPECT_EQ(probe.frames, script.expected);
        EXPECT_EQ(input.pendingCount(), 0u);
    }
}

TEST_F(InputTest, FirstFingerIsThePrimaryPointerUntilLifted) {
    // Finger 4 was first and drives the button, so its release reads as "up" while finger 9 is
    // still down. In the fourth frame finger 9 is still reported as a touch, but the button is
    // idle.
    Play({[](InputState& in) {
              in.PointerDown(4, {100, 100});
          },
          [](InputState& in) {
              in.PointerDown(9, {300, 300});
          },
          [](InputState& in) {
              in.PointerMove(9, {310, 300});
              in.PointerUp(4, {100, 100});
          },
          nullptr,
          [](InputState& in) {
              in.PointerDown(2, {50, 50});
          }});
    EXPECT_EQ(probe.frames,
              (std::vector<std::string>{
                  "down 4:began@100,100",
                  "held 4:still@100,100 9:began@300,300",
                  "up 4:ended@100,100 9:moved@310,300+10,0",
                  "- 9:still@310,300",
                  // A finger held from before does not become primary; the next press does.
                  "down 9:still@310,300 2:began@50,50",
              }));
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 50, 0));
}

TEST_F(InputTest, MultiTouchOffReportsOnlyThePrimaryFinger) {
    // The second finger is hidden from the touch list but still tracked, so after the first one
    // lifts, the button and the list are both empty even though finger 9 is down.
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    Play({[](InputState& in) {
              in.PointerDown(4, {100, 100});
              in.PointerDown(9, {300, 300});
          },
          [](InputState& in) {
              in.PointerUp(4, {100, 100});
          },
          nullptr,
          [](InputState& in) {
              in.PointerDown(2, {50, 50});
          }});
    EXPECT_EQ(probe.frames, (std::vector<std::string>{"down 4:began@100,100", "up 4:ended@100,100",
                                                      "-", "down 2:began@50,50"}));
    // Switching it back on shows the finger that was held all along.
    Input::SetMultiTouchEnabled(true);
    // The finger appears in the frame after the switch. Touches are listed in the order they were
    // pressed, 9 before 2, while the button follows finger 2, the primary one.
    Step();
    EXPECT_EQ(probe.frames.back(), "held 9:still@300,300 2:still@50,50");
}

TEST_F(InputTest, MouseActsAsTouchZeroAndMovesThePointerWhileHovering) {
    // A hovering mouse moves the pointer without producing a touch or a button press.
    Play({[](InputState& in) { in.MouseMove({40, 40}); }});
    EXPECT_EQ(probe.frames.back(), "-");
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 40, 0));
    EXPECT_TRUE(input.primary().known && input.primary().mouse);

    Play({[](InputState& in) {
              in.MouseDown({40, 40});
          },
          [](InputState& in) {
              // The mouse is reported as finger 0 with a delta like any touch: 60 - 40 = 20 and 45
              // - 40 = 5. Its release at the same place then has no delta.
              in.MouseMove({60, 45});
          },
          [](InputState& in) {
              in.MouseUp({60, 45});
          },
          [](InputState& in) {
              in.MouseMove({80, 80});
          }});
    EXPECT_EQ(probe.frames,
              (std::vector<std::string>{"-", "down 0:began@40,40", "held 0:moved@60,45+20,5",
                                        "up 0:ended@60,45", "-"}));
    EXPECT_EQ(Input::mousePosition(), Vector3(80, 80, 0));
}

TEST_F(InputTest, TouchMovesDoNotMoveTheIdlePointer) {
    Play({[](InputState& in) {
              in.Tap(0, {10, 10});
          },
          nullptr,
          [](InputState& in) {
              // Finger 5 was never pressed, so its move is dropped and the pointer stays where the
              // tap left it.
              in.PointerMove(5, {99, 99});
          }});
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
}

TEST_F(InputTest, OutOfRangeTouchThrows) {
    // No frame has run yet, so there are no touches and even index 0 is out of range.
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeError);
    Play({[](InputState& in) { in.PointerDown(0, {1, 1}); }});
    EXPECT_NO_THROW(Input::GetTouch(0));
    EXPECT_THROW(Input::GetTouch(1), IndexOutOfRangeError);
    EXPECT_THROW(Input::GetTouch(-1), IndexOutOfRangeError);
    // A touch stands in for button 0 alone; button 1 stays unpressed.
    EXPECT_FALSE(Input::GetMouseButton(1));
}

// What a replay records: every raw event as it is queued, once, in order, whoever queued it; and
// queued again, each takes effect as the first did.
TEST_F(InputTest, TheObserverSeesEveryRawEventAsItIsQueued) {
    struct Seen : engine::PointerEventObserver {
        std::vector<engine::PointerEvent> events;
        void OnPointerEvent(const engine::PointerEvent& e) override { events.push_back(e); }
    } seen;
    // The observer is a local object known to the input system by pointer, so it is detached again
    // further down, before it goes out of scope.
    input.SetObserver(&seen);
    using K = engine::PointerEvent::Kind;
    // A tap is seen as two events, a press and a release at the same place. Mouse events arrive as
    // finger 0 with the mouse flag set.
    input.Tap(2, {10, 20});
    input.MouseMove({5, 6});
    Step();
    input.MouseDown({7, 8});
    // Finger 4 was never pressed, so this cancel has no effect on a frame, but the observer still
    // sees it because it is told when an event is queued, before any are dropped.
    input.PointerCancel(4);
    Step();
    input.MouseUp({9, 8});
    // The move after this is not seen, which leaves six expected events.
    input.SetObserver(nullptr);
    input.MouseMove({1, 1});
    Step();
    const std::vector<engine::PointerEvent> expected = {
        {K::Down, 2, {10, 20}, false}, {K::Up, 2, {10, 20}, false}, {K::Move, 0, {5, 6}, true},
        {K::Down, 0, {7, 8}, true},    {K::Cancel, 4, {}, false},   {K::Up, 0, {9, 8}, true},
    };
    EXPECT_EQ(seen.events, expected);
    EXPECT_EQ(input.observer(), nullptr);

    // The same events queued through Queue make the same frames.
    const std::vector<std::string> first = probe.frames;
    probe.frames.clear();
    // The events are grouped into steps exactly as in the first run, three, then two, then one
    // with the unobserved move. Other groupings would put the phases in different frames.
    for (size_t i : {0u, 1u, 2u}) input.Queue(expected[i]);
    Step();
    for (size_t i : {3u, 4u}) input.Queue(expected[i]);
    Step();
    input.Queue(expected[5]);
    input.MouseMove({1, 1});
    Step();
    EXPECT_EQ(probe.frames, first);
}

TEST(InputWithoutSystem, ReadsNothingPressedAndSimulateAddsTheSystem) {
    // An engine without the fixture's input system. Reads through Input then give defaults, with
    // nothing pressed and multi-touch on, instead of throwing.
    Engine e;
    EXPECT_EQ(Input::State(), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::multiTouchEnabled());
    // The first call adds the system to the running engine; the second returns the same one, so
    // events queued through either reach the same state.
    InputState& s = Input::Simulate();
    EXPECT_EQ(e.GetSystem<InputState>(), &s);
    EXPECT_EQ(&Input::Simulate(), &s);
    s.Tap(0, {3, 4});
    e.Step(1.0f / 60);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
}
