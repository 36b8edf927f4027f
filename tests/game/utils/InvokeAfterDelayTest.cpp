// InvokeAfterDelay: one call a full delay of scaled time after each enabling, none once disabled.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "game/utils/InvokeAfterDelay.h"

using namespace game;
using testing_support::EngineTest;

namespace {

constexpr float kFrame = 0.05f;

class InvokeAfterDelayTest : public EngineTest {
protected:
    int raised = 0;

    void TearDown() override {
        EngineTest::TearDown();
        engine::Time::SetTimeScale(1);
    }
    InvokeAfterDelay& Make(float delay, bool active = true) {
        engine::SceneObject& o = Create("Delayed");
        o.SetActive(active);
        auto& d = o.AddComponent<InvokeAfterDelay>();
        d.delay = delay;
        d.onDelayOver.AddListener([this] { ++raised; });
        return d;
    }
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
};

TEST_F(InvokeAfterDelayTest, RaisesOnceAfterTheDelay) {
    Make(1);
    Seconds(0.9f);
    EXPECT_EQ(raised, 0);
    Seconds(0.15f);
    EXPECT_EQ(raised, 1);
    Seconds(3);
    EXPECT_EQ(raised, 1) << "one call per enabling";
}

TEST_F(InvokeAfterDelayTest, DisablingCancelsAndEnablingAgainWaitsTheFullDelay) {
    struct Case {
        const char* name;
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
        raised = 0;
        InvokeAfterDelay& d = Make(1);
        Seconds(0.5f);
        c.off(d);
        Seconds(2);
        EXPECT_EQ(raised, 0);
        c.on(d);
        Seconds(0.9f);
        EXPECT_EQ(raised, 0) << "the half waited before does not count";
        Seconds(0.15f);
        EXPECT_EQ(raised, 1);
        engine.DestroyImmediate(d.object());
    }
}

TEST_F(InvokeAfterDelayTest, CountsScaledTime) {
    engine::Time::SetTimeScale(0.5f);
    Make(1);
    Seconds(1.9f);
    EXPECT_EQ(raised, 0);
    Seconds(0.15f);
    EXPECT_EQ(raised, 1);
}

TEST_F(InvokeAfterDelayTest, AnObjectCreatedInactiveWaitsFromItsActivation) {
    InvokeAfterDelay& d = Make(1, false);
    Seconds(2);
    EXPECT_EQ(raised, 0);
    d.Call();
    EXPECT_EQ(raised, 1) << "Call raises at once";
    d.object().SetActive(true);
    Seconds(0.9f);
    EXPECT_EQ(raised, 1);
    Seconds(0.15f);
    EXPECT_EQ(raised, 2);
}

}  // namespace
