/*
 * Runs coroutines through engine frames and checks when each part of them executes. Components
 * hold the routine bodies, which write to a log or raise a counter as they pass each point. A test
 * gives a routine to StartRoutine, which runs it up to its first wait before returning, and then
 * calls Step to let frames go by. What was logged by then shows the timing, while the scheduler's
 * running count and handles show whether a routine ended or was stopped. Conditions such as the
 * time scale or a flag must therefore be set before the Step that is meant to see them.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// The bodies are member functions and use the component again after each wait, so a routine must
// not be resumed once its component is gone. That is why destroying the object has to stop it.
struct Runner : Component {
    std::vector<std::string> log;
    Routine Waits(float seconds, bool realtime) {
        log.push_back("begin");
        if (realtime)
            co_await WaitSecondsRealtime(seconds);
        else
            co_await WaitSeconds(seconds);
        log.push_back("end");
    }
    // Logs before it waits, so the last entry is followed by one more wait: Frames(3) logs once at
    // the start, twice in the next two steps, and ends in the third.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame" + std::to_string(i));
            co_await NextFrame();
        }
    }
    Routine Child() {
        log.push_back("child");
        co_await NextFrame();
        log.push_back("child done");
    }
    // Awaits the child routine itself, not a handle. The child's first part runs inside the await,
    // and the parent goes on in the same step in which the child ends.
    Routine Parent() {
        log.push_back("parent");
        co_await Child();
        log.push_back("parent done");
    }
    Routine Fails() {
        co_await NextFrame();
        throw NullReferenceError("no target");
    }
    // The coroutine keeps the reference, not a copy, so the caller's flag must outlive the wait.
    Routine Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        log.push_back("flag");
    }
    Routine AfterPhysics() {
        co_await WaitFixedStep();
        log.push_back("fixed");
    }
    // Stops the very routine that is running. The call returns as usual and the body goes on to
    // its next co_await, from which it is not resumed.
    Routine StopsItself() {
        log.push_back("before");
        StopAllRoutines();
        co_await NextFrame();
        log.push_back("never");
    }
};
}  // namespace

class Routines : public EngineTest {
protected:
    // Created anew for each test, after the base fixture, whose engine it needs.
    Runner& runner = Create("r").AddComponent<Runner>();
};

TEST_F(Routines, FirstSegmentRunsInsideStart) {
    runner.StartRoutine(runner.Frames(3));
    EXPECT_EQ(runner.log, (std::vector<std::string>{"frame0"}));
    Step(3);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"frame0", "frame1", "frame2"}));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(Routines, ScaledWaitFreezesAtTimeScaleZeroWhileRealtimeRuns) {
    auto& other = Create("o").AddComponent<Runner>();
    runner.StartRoutine(runner.Waits(0.5f, false));
    other.StartRoutine(other.Waits(0.5f, true));
    // The scaled wait has begun by now and gains nothing from 60 frames at scale 0; the realtime
    // one does not look at the scale.
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(runner.log.size(), 1u);
    EXPECT_EQ(other.log, (std::vector<std::string>{"begin", "end"}));
    Time::SetTimeScale(1);
    // 29 frames of 1/60 s make about 0.483 s, still short of the half second.
    Step(29, 1.0f / 60);
    EXPECT_EQ(runner.log.size(), 1u);
    Step(1, 1.0f / 60);  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(Routines, StopOnDeactivationButNotOnDisable) {
    runner.StartRoutine(runner.Frames(10));
    runner.SetEnabled(false);
    Step(2);
    // One entry from the start and one from each of the two steps: a disabled component's routines
    // keep running.
    EXPECT_EQ(runner.log.size(), 3u);
    runner.object().SetActive(false);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    // Activating the object again does not bring back routines that its deactivation stopped.
    runner.object().SetActive(true);
    Step(3);
    EXPECT_EQ(runner.log.size(), 3u);
}

TEST_F(Routines, StopOnDestructionAndStartOnInactiveObjectIsRefused) {
    runner.StartRoutine(runner.Frames(10));
    engine.Destroy(runner.object());
    Step();
    EXPECT_EQ(engine.routines().runningCount(), 0u);

    auto& idle = Create("idle");
    auto& r2 = idle.AddComponent<Runner>();
    idle.SetActive(false);
    LogCapture capture;
    // A refused start gives a handle that tests false, and an error in the log.
    EXPECT_FALSE(r2.StartRoutine(r2.Frames(1)));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));
}

TEST_F(Routines, StopOneAndAwaitAnother) {
    RoutineHandle h = runner.StartRoutine(runner.Frames(10));
    runner.StopRoutine(h);
    EXPECT_FALSE(engine.routines().IsRunning(h));
    runner.log.clear();
    runner.StartRoutine(runner.Parent());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"parent", "child"}));
    Step();
    EXPECT_EQ(runner.log,
              (std::vector<std::string>{"parent", "child", "child done", "parent done"}));
}

TEST_F(Routines, ConditionFixedStepAndSelfStop) {
    bool flag = false;
    runner.StartRoutine(runner.Until(flag));
    runner.StartRoutine(runner.AfterPhysics());
    // 0.01 s is too short for a physics step to fall due, and the flag is still false, so both
    // routines keep waiting.
    Step(1, 0.01f);
    EXPECT_TRUE(runner.log.empty());
    flag = true;
    Step(1, 0.01f);  // the physics step is due now too
    // The flag routine was started first but logs second: within a frame, fixed-step waits resume
    // before conditions are looked at.
    EXPECT_EQ(runner.log, (std::vector<std::string>{"fixed", "flag"}));

    runner.log.clear();
    runner.StartRoutine(runner.StopsItself());
    Step(2);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"before"}));
}

TEST_F(Routines, ExceptionIsLoggedAndEndsTheRoutine) {
    LogCapture capture;
    runner.StartRoutine(runner.Fails());
    // The first step resumes the routine, which then throws. The exception must not escape from
    // Step, and the second step shows that the frames go on.
    Step(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no target"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

namespace {
// Starts one wait from its first update, in the middle of a frame.
struct WaitsFromUpdate : Runner {
    enum Kind { Scaled, Realtime, Frame, Condition } kind = Scaled;
    float seconds = 0;
    bool started = false;
    void OnUpdate() override {
        if (started) return;
        // Set before the start, so that each later update finds it true and the component runs one
        // wait in all.
        started = true;
        StartRoutine(Wait());
    }
    Routine Wait() {
        log.push_back("begin");
        if (kind == Scaled) co_await WaitSeconds(seconds);
        if (kind == Realtime) co_await WaitSecondsRealtime(seconds);
        if (kind == Frame) co_await NextFrame();
        // The condition holds from the beginning, so any delay comes from the wait itself and not
        // from the condition.
        if (kind == Condition) co_await WaitUntil([] { return true; });
        log.push_back("end");
    }
};
}  // namespace

TEST_F(Routines, WaitsOfAnyLengthLastAtLeastUntilTheNextFrame) {
    struct Case {
        WaitsFromUpdate::Kind kind;
        float seconds;
    };
    std::vector<Case> cases = {{WaitsFromUpdate::Frame, 0}, {WaitsFromUpdate::Condition, 0}};
    // Zero, negative and tiny durations are over as soon as they begin, which is where a wait
    // could wrongly finish in its own frame.
    for (const auto kind : {WaitsFromUpdate::Scaled, WaitsFromUpdate::Realtime})
        for (const float seconds : {0.0f, 1e-7f, 1e-6f, -1.0f}) cases.push_back({kind, seconds});
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", " + std::to_string(c.seconds) + " s");
        auto& waiter = Create("w").AddComponent<WaitsFromUpdate>();
        waiter.kind = c.kind;
        waiter.seconds = c.seconds;
        // The component's first update starts the wait during this step. Had the scheduler resumed
        // it later in the same frame, "end" would already be in the log.
        Step();
        EXPECT_EQ(waiter.log, (std::vector<std::string>{"begin"}));
        Step();
        EXPECT_EQ(waiter.log, (std::vector<std::string>{"begin", "end"}));
        engine.Destroy(waiter.object());
        Step();
    }
}

TEST_F(Routines, HandlesAreDistinctAndStoppingOneComponentsRoutinesSparesOthers) {
    auto& other = Create("o").AddComponent<Runner>();
    const RoutineHandle first = runner.StartRoutine(runner.Frames(10));
    const RoutineHandle second = other.StartRoutine(other.Frames(10));
    const RoutineHandle third = runner.StartRoutine(runner.Frames(10));
    for (const RoutineHandle h : {first, second, third}) {
        EXPECT_TRUE(h);
        EXPECT_TRUE(engine.routines().IsRunning(h));
    }
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    other.StopAllRoutines();
    EXPECT_TRUE(engine.routines().IsRunning(first));
    EXPECT_FALSE(engine.routines().IsRunning(second));
    EXPECT_TRUE(engine.routines().IsRunning(third));
    // StopAllRoutines ends what is running at that moment; the component can start new routines
    // afterwards.
    other.StartRoutine(other.Frames(10));
    runner.object().SetActive(false);  // stops the runner's two, not the other's new one
    EXPECT_EQ(engine.routines().runningCount(), 1u);
}

namespace {
// Waits by handle, so the awaited routine may belong to another component and have been started
// earlier.
struct Awaiter : Runner {
    Routine AwaitsHandle(RoutineHandle h) {
        co_await WaitRoutine(h);
        log.push_back("awaited");
    }
};
}  // namespace

TEST_F(Routines, AwaitingARoutineWaitsForItsEnd) {
    // The parent is the first routine there is: its child's end still resumes it.
    auto& parent = Create("p").AddComponent<Runner>();
    parent.StartRoutine(parent.Parent());
    Step();
    EXPECT_EQ(parent.log,
              (std::vector<std::string>{"parent", "child", "child done", "parent done"}));

    auto& awaiter = Create("a").AddComponent<Awaiter>();
    const RoutineHandle frames = runner.StartRoutine(runner.Frames(3));
    awaiter.StartRoutine(awaiter.AwaitsHandle(frames));
    // Frames(3) needs three steps to end, so after two it is still in its last wait. The third
    // ends it and resumes the awaiter in the same step.
    Step(2);
    EXPECT_TRUE(awaiter.log.empty());
    Step();
    EXPECT_EQ(awaiter.log, (std::vector<std::string>{"awaited"}));
}

namespace {
// The second wait begins while a physics step is being handled, and that same step must not
// satisfy it too.
struct StepWaiter : Runner {
    Routine TwoSteps() {
        co_await WaitFixedStep();
        log.push_back("first");
        co_await WaitFixedStep();
        log.push_back("second");
    }
};
}  // namespace

TEST_F(Routines, EachFixedStepWaitWaitsForItsOwnStep) {
    auto& waiter = Create("w").AddComponent<StepWaiter>();
    waiter.StartRoutine(waiter.TwoSteps());
    // 0.02 s brings one physics step per frame, so each Step should release exactly one of the two
    // waits.
    Step(1, 0.02f);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"first"}));
    Step(1, 0.02f);
    EXPECT_EQ(waiter.log, (std::vector<std::string>{"first", "second"}));
}

namespace {
// Routines whose frames differ in size: a few words, and more than the frame pool's classes hold.
struct Shapes : Component {
    int small = 0, large = 0;
    Routine Small(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        ++small;
    }
    Routine Large(int frames) {
        // The array is used across co_await and so belongs in the coroutine's frame, making it
        // larger than 4096 bytes. The volatile keeps the otherwise unread array from being
        // optimised away.
        volatile char scratch[4096] = {};
        for (int i = 0; i < frames; ++i) {
            scratch[i % sizeof scratch] = static_cast<char>(i);
            co_await NextFrame();
        }
        ++large;
    }
};
}  // namespace

TEST_F(Routines, FramesOfEverySizeRunAgainAndAgainAfterOthersEndedOrWereStopped) {
    auto& shapes = Create("s").AddComponent<Shapes>();
    for (int round = 0; round < 50; ++round) {
        RoutineHandle stopped = shapes.StartRoutine(shapes.Small(5));
        // Takes 0, 1 or 2 frames in turn. With 0 it never suspends and is finished before
        // StartRoutine returns.
        shapes.StartRoutine(shapes.Small(round % 3));
        shapes.StartRoutine(shapes.Large(2));
        Step(1);
        // Stopped after one of its five frames, so its memory is given up halfway through the body
        // and later rounds can reuse it.
        shapes.StopRoutine(stopped);
        // With the step above that makes four, more than the two frames the longest unstopped
        // routine needs, so a round leaves nothing running.
        Step(3);
    }
    // One per round: the stopped Small(5) never reaches its increment, so a total above 50 would
    // mean that it had been resumed.
    EXPECT_EQ(shapes.small, 50);
    EXPECT_EQ(shapes.large, 50);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}
