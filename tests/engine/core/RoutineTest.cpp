#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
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
    Routine Parent() {
        log.push_back("parent");
        co_await Child();
        log.push_back("parent done");
    }
    Routine Fails() {
        co_await NextFrame();
        throw NullReferenceError("no target");
    }
    Routine Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        log.push_back("flag");
    }
    Routine AfterPhysics() {
        co_await WaitFixedStep();
        log.push_back("fixed");
    }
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
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(runner.log.size(), 1u);
    EXPECT_EQ(other.log, (std::vector<std::string>{"begin", "end"}));
    Time::SetTimeScale(1);
    Step(29, 1.0f / 60);
    EXPECT_EQ(runner.log.size(), 1u);
    Step(1, 1.0f / 60);  // 30 frames of 1/60 s = 0.5 s
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(Routines, StopOnDeactivationButNotOnDisable) {
    runner.StartRoutine(runner.Frames(10));
    runner.SetEnabled(false);
    Step(2);
    EXPECT_EQ(runner.log.size(), 3u);
    runner.object().SetActive(false);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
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
    Step(1, 0.01f);
    EXPECT_TRUE(runner.log.empty());
    flag = true;
    Step(1, 0.01f);  // the physics step is due now too
    EXPECT_EQ(runner.log, (std::vector<std::string>{"fixed", "flag"}));

    runner.log.clear();
    runner.StartRoutine(runner.StopsItself());
    Step(2);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"before"}));
}

TEST_F(Routines, ExceptionIsLoggedAndEndsTheRoutine) {
    LogCapture capture;
    runner.StartRoutine(runner.Fails());
    Step(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no target"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

namespace {
// Starts one timed wait from its first update, in the middle of a frame.
struct WaitsFromUpdate : Runner {
    float seconds = 0;
    bool realtime = false;
    bool started = false;
    void OnUpdate() override {
        if (started) return;
        started = true;
        StartRoutine(Waits(seconds, realtime));
    }
};
}  // namespace

TEST_F(Routines, TimedWaitsOfAnyLengthLastAtLeastUntilTheNextFrame) {
    for (const bool realtime : {false, true}) {
        for (const float seconds : {0.0f, 1e-7f, 1e-6f, -1.0f}) {
            SCOPED_TRACE(std::to_string(seconds) + (realtime ? " s real time" : " s"));
            auto& waiter = Create("w").AddComponent<WaitsFromUpdate>();
            waiter.seconds = seconds;
            waiter.realtime = realtime;
            Step();
            EXPECT_EQ(waiter.log, (std::vector<std::string>{"begin"}));
            Step();
            EXPECT_EQ(waiter.log, (std::vector<std::string>{"begin", "end"}));
            engine.Destroy(waiter.object());
            Step();
        }
    }
}
