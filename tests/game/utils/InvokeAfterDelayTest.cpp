// InvokeAfterDelay: one call a full delay of scaled time after each enabling, none once disabled.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "game/utils/InvokeAfterDelay.h"

using namespace game;
using testing_support::EngineTest;

namespace {

class InvokeAfterDelayTest : public EngineTest {
protected:
    // Counts the calls of every component built by Make. GoogleTest builds a new fixture for each
    // test, so it starts at 0 in each.
    int raised = 0;

    InvokeAfterDelay& Make(float delay, bool active = true) {
        engine::SceneObject& o = Create("Delayed");
        // The active state is set before the component is added, so with active false the
        // component arrives on an object that is already inactive and no wait begins.
        o.SetActive(active);
        auto& d = o.AddComponent<InvokeAfterDelay>();
        d.delay = delay;
        d.onDelayOver.AddListener([this] { ++raised; });
        return d;
    }
};

TEST_F(InvokeAfterDelayTest, RaisesOnceAfterTheDelay) {
    Make(1);
    // The steps add up to 0.9 s and then 1.05 s, which leaves a margin on both sides of the 1 s
    // delay, so the test does not hang on the exact frame the call falls in.
    StepSeconds(0.9f);
    EXPECT_EQ(raised, 0);
    StepSeconds(0.15f);
    EXPECT_EQ(raised, 1);
    StepSeconds(3);
    EXPECT_EQ(raised, 1) << "one call per enabling";
}

TEST_F(InvokeAfterDelayTest, DisablingCancelsAndEnablingAgainWaitsTheFullDelay) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing. A
        // lambda with a capture would not convert.
        void (*off)(InvokeAfterDelay&);
        void (*on)(InvokeAfterDelay&);
    };
    const Case cases[] = {
        {"component", [](InvokeAfterDelay& d) { d.SetEnabled(false); },
         [](InvokeAfterDelay& d) { d.SetEnabled(true); }},
        {"object", [](InvokeAfterDelay& d) { d.object().SetActive(false); },
         [](InvokeAfterDelay& d) { d.object().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run within one fixture, so the count of the case before has to be cleared.
        raised = 0;
        InvokeAfterDelay& d = Make(1);
        StepSeconds(0.5f);
        c.off(d);
        // With the 0.5 s already waited this makes 2.5 s, well past the delay, so a wait that was
        // merely left running would show up here.
        StepSeconds(2);
        EXPECT_EQ(raised, 0);
        c.on(d);
        // A resumed wait would have reached 0.5 + 0.9 = 1.4 s and raised. A restarted one stands
        // at 0.9 s and raises in the next step, at 1.05 s.
        StepSeconds(0.9f);
        EXPECT_EQ(raised, 0) << "the half waited before does not count";
        StepSeconds(0.15f);
        EXPECT_EQ(raised, 1);
        engine.DestroyImmediate(d.object());
    }
}

TEST_F(InvokeAfterDelayTest, CountsScaledTime) {
    engine::Time::SetTimeScale(0.5f);
    Make(1);
    // At half speed 1.9 s count as 0.95 s, just short of the delay. The next 0.15 s bring the
    // total to 2.05 s, which count as 1.025 s.
    StepSeconds(1.9f);
    EXPECT_EQ(raised, 0);
    StepSeconds(0.15f);
    EXPECT_EQ(raised, 1);
}

TEST_F(InvokeAfterDelayTest, AnObjectCreatedInactiveWaitsFromItsActivation) {
    InvokeAfterDelay& d = Make(1, false);
    StepSeconds(2);
    EXPECT_EQ(raised, 0);
    // The object is still inactive, so this raise depends on neither the delay nor an enabling. It
    // makes the count 1, and the delayed call after activation brings it to 2.
    d.Call();
    EXPECT_EQ(raised, 1) << "Call raises at once";
    d.object().SetActive(true);
    StepSeconds(0.9f);
    EXPECT_EQ(raised, 1);
    StepSeconds(0.15f);
    EXPECT_EQ(raised, 2);
}

}  // namespace
