// WaitEventCalled: a routine's wait on a data-bank event, and what it leaves behind when the
// routine goes before the event comes.
#include <gtest/gtest.h>

#include "game/DataBankFixture.h"
#include "game/framework/ScriptableEvent.h"
#include "game/utils/ScriptableEventExtensions.h"

using namespace game;
using testing_support::DataBankTest;

namespace {

// Keeps the routine's handle so that a test can stop the wait from outside. The flag is set only
// when the co_await returns, so it tells a finished wait from a stopped one.
struct Waiter : engine::Component {
    bool done = false;
    engine::RoutineHandle routine;
    void Wait(const ScriptableEvent& ev) { routine = StartRoutine(WaitFor(ev)); }
    // The coroutine keeps only the reference, not a copy of the event, so the event must outlive
    // the wait.
    engine::Routine WaitFor(const ScriptableEvent& ev) {
        co_await ScriptableEventExtensions::WaitEventCalled(ev);
        done = true;
    }
};

using WaitEventCalledTest = DataBankTest;

TEST_F(WaitEventCalledTest, EndsOnTheFrameCheckAfterTheEventAndUnsubscribes) {
    auto& opened = MakeAsset<ScriptableEvent>("Opened");
    auto& waiter = Create("Waiter").AddComponent<Waiter>();
    waiter.Wait(opened);
    // No frame has been stepped yet, so the wait must already be subscribed when Wait returns. An
    // event raised in the same frame is therefore not missed.
    EXPECT_EQ(opened.OnInvoked().HandlerCount(), 1u);
    Step(10);
    EXPECT_FALSE(waiter.done);

    opened.Invoke();
    EXPECT_EQ(opened.OnInvoked().HandlerCount(), 0u) << "one-shot: gone once called";
    EXPECT_FALSE(waiter.done) << "the routine sees it at its next check";
    Step();
    EXPECT_TRUE(waiter.done);
}

// The routine goes while waiting, then the event comes: nothing of the wait may be reached.
TEST_F(WaitEventCalledTest, AStoppedWaitLeavesNoHandlerBehind) {
    enum class Stop { DestroyObject, StopByHand, StoppedByAnEarlierHandler };
    for (Stop stop : {Stop::DestroyObject, Stop::StopByHand, Stop::StoppedByAnEarlierHandler}) {
        SCOPED_TRACE(static_cast<int>(stop));
        // Each pass makes another asset named Opened, so the stores are emptied first.
        DataBank::ClearAllStoresForTests();
        auto& opened = MakeAsset<ScriptableEvent>("Opened");
        auto& waiter = Create("Waiter").AddComponent<Waiter>();
        int earlier = 0;
        // Subscribed before the wait, so it is called ahead of the wait's own handler. In the
        // third case it therefore stops the routine in the middle of Invoke, while that handler is
        // still due.
        opened.OnInvoked().Subscribe(Handler<>(&earlier, 1, [&] {
            ++earlier;
            if (stop == Stop::StoppedByAnEarlierHandler) waiter.StopRoutine(waiter.routine);
        }));
        waiter.Wait(opened);
        Step(3);
        if (stop == Stop::DestroyObject) {
            engine.Destroy(waiter.object());
            // The step lets the destruction take effect before the event is raised.
            Step();
        } else if (stop == Stop::StopByHand) {
            waiter.StopRoutine(waiter.routine);
        }
        // In the first two cases the wait is already over and its handler gone, which takes the
        // count from 2 to 1. In the third the stop comes only inside Invoke, so there is nothing
        // to check yet.
        if (stop != Stop::StoppedByAnEarlierHandler) {
            EXPECT_EQ(opened.OnInvoked().HandlerCount(), 1u);
        }
        opened.Invoke();
        EXPECT_EQ(earlier, 1);
        EXPECT_EQ(opened.OnInvoked().HandlerCount(), 1u) << "only the earlier handler is left";
        // A second call shows that the earlier handler survived the removal of its neighbour and
        // is still called once per event.
        opened.Invoke();
        EXPECT_EQ(earlier, 2);
        // Gives a routine that was wrongly left alive the chance to reach its next check and set
        // done.
        Step(2);
        // The waiter went with its object in this case, so the reference must not be read any
        // more. Only the asset is left to remove.
        if (stop == Stop::DestroyObject) {
            RemoveAsset(opened);
            continue;
        }
        EXPECT_FALSE(waiter.done);
        engine.DestroyImmediate(waiter.object());
        RemoveAsset(opened);
    }
}

}  // namespace
