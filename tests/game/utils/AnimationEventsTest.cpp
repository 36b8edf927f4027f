// AnimationEvents as clips and code use it: clip events reaching PlayEvent, the callbacks other
// components register, and routines that set a trigger and wait for the event it leads to.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameRegistry.h"
#include "game/utils/AnimationEvents.h"
#include "game/utils/AnimationSoundEvents.h"

using namespace game;
using testing_support::EngineTest;
using Calls = std::vector<std::string>;

namespace {

// Stands in for the components that listen to a lid's events.
struct Listener : engine::Component {
    // Shared with the other listeners of a test, so the vector records the order of calls across
    // them. It has to be set before an event arrives, since both methods use it unchecked;
    // NewListener does that.
    Calls* calls = nullptr;
    void Opened() { calls->push_back("Opened"); }
    void Closed() { calls->push_back("Closed"); }
};

// Runs one SetTriggerAndWaitEvent and notes when it is over.
struct Waiter : engine::Component {
    // Set after the co_await, so it stays false when the wait is stopped or fails, and tells a
    // finished wait from an abandoned one.
    bool done = false;
    engine::RoutineHandle routine;
    void Wait(AnimationEvents& events, float timeout) {
        routine = StartRoutine(WaitForOpened(events, timeout));
    }
    // The coroutine keeps a reference to the events object, not a copy, and reads nothing from it
    // after the wait, so the end only touches the waiter itself.
    engine::Routine WaitForOpened(AnimationEvents& events, float timeout) {
        co_await events.SetTriggerAndWaitEvent("Open", "Opened", timeout);
        done = true;
    }
};

class AnimationEventsTest : public EngineTest {
protected:
    Calls calls;

    void SetUp() override {
        engine.SetContent(testing_support::GameRegistry(), engine::AssetLibrary::Global());
    }

    // A lid whose "Opening" state, entered on the trigger "Open", plays the event "Opened"
    // 0.5 s in.
    AnimationEvents& Lid() {
        // The controller is filled in afresh on each call, so tests that build a lid per loop pass
        // start from the same definition.
        controller_.parameters = {{.name = "Open"}};
        // "Closed" has no events of its own: a lid left alone plays nothing until the trigger
        // moves it on.
        controller_.states = {
            {.name = "Closed", .loop = true},
            {.name = "Opening",
             .length = 1,
             .events = {{.time = 0.5f, .name = "PlayEvent", .argument = std::string("Opened")}}}};
        controller_.transitions = {
            {.from = "Closed", .to = "Opening", .conditions = {{.parameter = "Open"}}}};
        engine::SceneObject& lid = Create("Lid");
        // The animator sits on the same object because SetTriggerAndWaitEvent sets its trigger
        // there; the "Bare" object further down has none, and its wait fails.
        lid.AddComponent<engine::Animator>().controller = controller_;
        return lid.AddComponent<AnimationEvents>();
    }
    Listener& NewListener(const std::string& name = "Listener") {
        auto& l = Create(name).AddComponent<Listener>();
        l.calls = &calls;
        return l;
    }
    Waiter& NewWaiter() { return Create("Waiter").AddComponent<Waiter>(); }
    // Frames stepped until the waiter is done, up to `limit`.
    int FramesUntilDone(const Waiter& waiter, int limit) {
        int frames = 0;
        // The limit keeps a wait that never ends from hanging the test. The caller then gets
        // `limit` back, which has to lie above the frame count it accepts.
        while (!waiter.done && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

private:
    engine::AnimatorController controller_;
};

TEST_F(AnimationEventsTest, ClipEventsReachPlayEventThenTheWiredListThenTheCallbacksInOrder) {
    engine::SceneObject& lid = Create("Lid");
    auto& player = lid.AddComponent<engine::ClipPlayer>();
    // Both clip events are sent by name to the components beside the player: "PlaySound" is for
    // AnimationSoundEvents, "PlayEvent" for AnimationEvents. Only the second should show up in
    // `calls`.
    player.clips = {
        {.name = "Open",
         .length = 1,
         .events = {{.time = 0.25f, .name = "PlaySound", .argument = std::string("creak")},
                    {.time = 0.5f, .name = "PlayEvent", .argument = std::string("Open")}}}};
    lid.AddComponent<AnimationSoundEvents>();
    auto& events = lid.AddComponent<AnimationEvents>();
    events.onEventPlayed.AddListener(
        [&](const std::string& name) { calls.push_back("played " + name); });
    Listener& first = NewListener("First");
    Listener& second = NewListener("Second");
    events.AddListener("Open", &first, &Listener::Opened);
    events.AddListener("Open", Handler<>(&second, 7, [&] { calls.push_back("second"); }));
    // Registered under another name, so a "Closed" in `calls` would mean that names are not told
    // apart.
    events.AddListener("Close", &first, &Listener::Closed);

    engine::LogCapture log;
    player.Play("Open");
    Step(27);  // 0.45 s
    EXPECT_TRUE(calls.empty());
    // 27 + 4 = 31 frames are about 0.517 s, just past the event at 0.5 s. The earlier check at
    // 0.45 s came after the sound event at 0.25 s, so that one reached no callback here.
    Step(4);
    EXPECT_EQ(calls, (Calls{"played Open", "Opened", "second"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "the sound event has its receiver";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(AnimationEventsTest, TheSameCallbackAddedTwiceIsCalledOnceAndRemovedByAnEqualOne) {
    auto& events = Lid();
    Listener& listener = NewListener();
    int lambdaCalls = 0;
    events.AddListener("Opened", &listener, &Listener::Opened);
    events.AddListener("Opened", &listener, &Listener::Opened);
    // Same target and id: the same callback, whatever the callable.
    events.AddListener("Opened", Handler<>(&listener, 1, [&] { ++lambdaCalls; }));
    // The first callable is kept. Had this one replaced it, the count after one event would be
    // 100, and with both kept 101, instead of 1.
    events.AddListener("Opened", Handler<>(&listener, 1, [&] { lambdaCalls += 100; }));
    EXPECT_EQ(events.ListenerCount("Opened"), 2u);

    events.PlayEvent("Opened");
    EXPECT_EQ(calls, (Calls{"Opened"}));
    EXPECT_EQ(lambdaCalls, 1);

    // Nothing is held from the time of adding: a callback built anew from the same target and
    // method is equal and finds its entry. Only the lambda with id 1 is left, so the next "Opened"
    // raises its count to 2.
    events.RemoveListener("Opened", &listener, &Listener::Opened);
    events.RemoveListener("Closed", &listener, &Listener::Opened);  // no list: nothing happens
    events.PlayEvent("Opened");
    events.PlayEvent("Unheard");
    EXPECT_EQ(calls, (Calls{"Opened"}));
    EXPECT_EQ(lambdaCalls, 2);
}

TEST_F(AnimationEventsTest, DebugLogsEveryPlayedEvent) {
    auto& events = Lid();
    engine::LogCapture log;
    events.PlayEvent("Opened");
    EXPECT_TRUE(log.entries().empty());
    events.debug = true;
    events.PlayEvent("Opened");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.entries()[0].message, "Animation Event Opened played on Lid");
}

TEST_F(AnimationEventsTest, CallbacksMayEditTheListTheyAreCalledFrom) {
    auto& events = Lid();
    Listener& self = NewListener("Self");
    Listener& other = NewListener("Other");
    Listener& late = NewListener("Late");
    // Removal compares target and id alone, so the handler built inside to remove this one can
    // have an empty callable.
    const Handler<> removesItself(&self, 1, [&] {
        calls.push_back("self");
        events.RemoveListener("Opened", Handler<>(&self, 1, {}));
    });
    // Changes the list on both sides of the walk: "late" stands behind this callback and has not
    // had its turn yet, while the added one goes to the end.
    const Handler<> removesOther(&other, 1, [&] {
        calls.push_back("other");
        events.RemoveListener("Opened", Handler<>(&late, 1, {}));
        events.AddListener("Opened", Handler<>(&other, 2, [&] { calls.push_back("added"); }));
    });
    events.AddListener("Opened", removesItself);
    events.AddListener("Opened", removesOther);
    events.AddListener("Opened", Handler<>(&late, 1, [&] { calls.push_back("late"); }));

    // The list is self, other, late. Self leaves while it runs, and other must still get its turn
    // although it has moved up a place; other then takes late out.
    events.PlayEvent("Opened");
    EXPECT_EQ(calls, (Calls{"self", "other"})) << "removed before its turn: not called";
    calls.clear();
    // Now the list is other, added. Other asks again for late to go, which is a no-op, and adds
    // its id 2 again, which is a duplicate, so the list stays at two.
    events.PlayEvent("Opened");
    EXPECT_EQ(calls, (Calls{"other", "added"})) << "added during a call: from the next one";
}

TEST_F(AnimationEventsTest, AFailingCallbackStopsTheEventsOtherCallbacksAndIsLogged) {
    auto& events = Lid();
    Listener& listener = NewListener();
    events.AddListener("Opened",
                       Handler<>(&listener, 1, [] { throw std::runtime_error("jammed"); }));
    events.AddListener("Opened", &listener, &Listener::Opened);
    // Goes through the animator instead of calling PlayEvent, so the exception is thrown inside a
    // frame. It has to end up in the log and not come out of Step.
    events.GetComponent<engine::Animator>()->SetTrigger("Open");
    engine::LogCapture log;
    // 40 frames are about 0.67 s, enough for the transition and the event 0.5 s into the state,
    // but short of the state's full second.
    Step(40);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.entries()[0].message.find("jammed"), std::string::npos)
        << log.entries()[0].message;
}

TEST_F(AnimationEventsTest, SetTriggerAndWaitEventEndsWithTheEventOrTheTimeout) {
    struct Case {
        const char* name;
        // In seconds; 0 means that only the event ends the wait.
        float timeout;
        float timeScale;
        int minFrames, maxFrames;  // frames stepped (1/60 s each) until the routine is over
    };
    // At 60 frames a second 0.5 s is 30 frames, with up to 3 more for the transition and rounding;
    // 0.25 s is 15 and 2 s is 120, each give or take one.
    const Case cases[] = {
        // The event plays 0.5 s after the trigger, once the transition is taken the next frame.
        {"event, no timeout", 0, 1, 30, 33},
        {"event before the timeout", 2, 1, 30, 33},
        {"timeout before the event", 0.25f, 1, 14, 16},
        // The animator is frozen: only the unscaled frame time ends it, after about 2 s.
        {"timeout while frozen", 2, 0, 119, 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale is global and outlives a case, so each case sets its own.
        engine::Time::SetTimeScale(c.timeScale);
        auto& events = Lid();
        Waiter& waiter = NewWaiter();
        waiter.Wait(events, c.timeout);
        // The routine runs up to its first suspension inside Wait. Trigger and callback are
        // therefore in place before a frame is stepped, and the animator has not used up the
        // trigger yet.
        EXPECT_TRUE(events.GetComponent<engine::Animator>()->GetBool("Open")) << "trigger set";
        EXPECT_EQ(events.ListenerCount("Opened"), 1u);
        const int frames = FramesUntilDone(waiter, 400);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(events.ListenerCount("Opened"), 0u) << "its callback goes when it ends";
        engine.DestroyImmediate(events.object());
        engine.DestroyImmediate(waiter.object());
    }
}

TEST_F(AnimationEventsTest, SetTriggerAndWaitEventWithoutAnAnimatorIsANullReference) {
    auto& events = Create("Bare").AddComponent<AnimationEvents>();
    Waiter& waiter = NewWaiter();
    // The capture has to start before Wait, because the failure is logged during that call and not
    // in a later frame.
    engine::LogCapture log;
    waiter.Wait(events, 1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(log.entries()[0].message.find("AnimationEvents._animator"), std::string::npos)
        << log.entries()[0].message;
    EXPECT_EQ(events.ListenerCount("Opened"), 0u);
    // Further frames must not revive the failed routine: `done` stays false.
    Step(3);
    EXPECT_FALSE(waiter.done);
}

// A wait whose routine is gone must leave nothing behind that the event could still reach.
TEST_F(AnimationEventsTest, AStoppedWaitLeavesNoCallbackBehind) {
    enum class Stop { DestroyWaiter, StopByHand, StoppedByAnEarlierCallback, EventsGoFirst };
    const Stop cases[] = {Stop::DestroyWaiter, Stop::StopByHand, Stop::StoppedByAnEarlierCallback,
                          Stop::EventsGoFirst};
    for (Stop stop : cases) {
        SCOPED_TRACE(static_cast<int>(stop));
        calls.clear();
        auto& events = Lid();
        Listener& listener = NewListener();
        Waiter& waiter = NewWaiter();
        // Added before the wait, so it runs ahead of the wait's own callback. That lets it stop
        // the routine while PlayEvent is in the middle of the list and the wait is next in line.
        events.AddListener("Opened", Handler<>(&listener, 1, [&] {
                               calls.push_back("earlier");
                               if (stop == Stop::StoppedByAnEarlierCallback)
                                   waiter.StopRoutine(waiter.routine);
                           }));
        waiter.Wait(events, 0);
        events.AddListener("Opened", &listener, &Listener::Opened);
        ASSERT_EQ(events.ListenerCount("Opened"), 3u);
        // Five frames are far from the 0.5 s the clip needs, so the event does not end the wait by
        // itself; PlayEvent is called by hand below.
        Step(5);
        switch (stop) {
            case Stop::DestroyWaiter:
                // Destroy, unlike DestroyImmediate, is given a frame to take effect before the
                // list is looked at.
                engine.Destroy(waiter.object());
                Step();
                break;
            case Stop::StopByHand:
                waiter.StopRoutine(waiter.routine);
                break;
            // Nothing to do yet: the stop comes from the "earlier" callback during PlayEvent
            // below. Until then the wait is still registered, which is why the count of 2 is not
            // checked for this case beforehand.
            case Stop::StoppedByAnEarlierCallback:
                break;
            case Stop::EventsGoFirst:
                engine.DestroyImmediate(events.object());
                Step(3);
                engine.DestroyImmediate(waiter.object());  // its wait finds no events to leave
                // The rest of the loop body uses `events`, which no longer exists here.
                continue;
        }
        if (stop != Stop::StoppedByAnEarlierCallback) {
            EXPECT_EQ(events.ListenerCount("Opened"), 2u);
        }
        events.PlayEvent("Opened");
        EXPECT_EQ(calls, (Calls{"earlier", "Opened"}));
        EXPECT_EQ(events.ListenerCount("Opened"), 2u);
        // Gives a routine that was wrongly resumed the frames to set `done`.
        Step(3);
        engine.DestroyImmediate(events.object());
        engine.DestroyImmediate(listener.object());
        // The waiter is already destroyed in this case, so its `done` must not be read.
        if (stop == Stop::DestroyWaiter) continue;
        EXPECT_FALSE(waiter.done);
        engine.DestroyImmediate(waiter.object());
    }
}

}  // namespace
