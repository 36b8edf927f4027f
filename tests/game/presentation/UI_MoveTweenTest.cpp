// The UI mover: from A to B after its delay, again and again when looped, at a speed when speed
// based; disabled it stops where it is, enabled again it starts over.
#include <gtest/gtest.h>

#include <cstdint>

#include "EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/UI_MoveTween.h"

namespace {

using engine::Vector2;
using game::UI_MoveTween;

constexpr Vector2 kA{0, 0};
constexpr Vector2 kB{100, -50};

class UIMoveTweenTest : public testing_support::EngineTest {
protected:
    engine::RectTransform* rect = nullptr;
    engine::SceneObject* canvas = nullptr;
    uint64_t enabledFrame = 0;

    // A mover of its own rectangle: A to B over 1 s, linear, after 0.5 s.
    UI_MoveTween& Mover(bool isLooped, bool speedBased = false, float duration = 1) {
        engine::Engine::CreationScope scope(engine);
        enabledFrame = engine.time().frameCount;
        canvas = &Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject& o = Create("Arrow", &canvas->transform());
        rect = &o.AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({300, 300});
        auto& m = o.AddComponent<UI_MoveTween>();
        m.pointA_offset = kA;
        m.pointB_offset = kB;
        m.delay = 0.5f;
        m.duration = duration;
        m.isLooped = isLooped;
        m.speedBased = speedBased;
        return m;
    }
    Vector2 At() const { return rect->anchoredPosition(); }
    // Seconds since the mover was enabled, in frames.
    void StepTo(float seconds) {
        const auto frames = static_cast<uint64_t>(seconds * 60 + 0.5f);
        while (engine.time().frameCount - enabledFrame < frames) Step();
    }
};

void ExpectAt(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST_F(UIMoveTweenTest, MovesFromAToBAfterTheDelayOnceOrOverAndOver) {
    struct Case {
        bool isLooped, speedBased;
        float duration;  // seconds, or units per second
    };
    // Speed based, 100 x 50 units at 111.8 units per second is the same second.
    for (const Case& c :
         {Case{true, false, 1}, Case{false, false, 1}, Case{true, true, (kB - kA).magnitude()}}) {
        SCOPED_TRACE(testing::Message() << c.isLooped << c.speedBased);
        if (canvas) engine.DestroyImmediate(*canvas);
        UI_MoveTween& m = Mover(c.isLooped, c.speedBased, c.duration);
        EXPECT_EQ(m.target.get(), rect) << "its own rectangle";
        ExpectAt(At(), kA);
        StepTo(0.45f);
        ExpectAt(At(), kA);
        StepTo(1.0f);
        ExpectAt(At(), (kA + kB) * 0.5f);
        StepTo(1.45f);
        ExpectAt(At(), kA + (kB - kA) * 0.95f);
        StepTo(1.75f);
        ExpectAt(At(), c.isLooped ? kA : kB);  // the delay again, at A
        StepTo(2.5f);
        ExpectAt(At(), c.isLooped ? (kA + kB) * 0.5f : kB);
        StepTo(4.0f);
        ExpectAt(At(), c.isLooped ? (kA + kB) * 0.5f : kB);
    }
}

TEST_F(UIMoveTweenTest, StopsWhereItIsWhenDisabledAndStartsOverWhenEnabled) {
    UI_MoveTween& m = Mover(true);
    StepTo(1.0f);
    const Vector2 halfway = At();
    ExpectAt(halfway, (kA + kB) * 0.5f);
    m.SetEnabled(false);
    Step(120);
    EXPECT_EQ(At(), halfway);
    m.SetEnabled(true);
    ExpectAt(At(), kA);
    Step(27);
    ExpectAt(At(), kA);  // the delay comes first
    Step(33);
    ExpectAt(At(), (kA + kB) * 0.5f);
}

TEST_F(UIMoveTweenTest, MovesAnotherElementWhenGivenOne) {
    UI_MoveTween& m = Mover(false);
    engine::RectTransform* own = rect;
    m.SetEnabled(false);
    auto& other = Create("Other").AddComponent<engine::RectTransform>();
    m.target = &other;
    own->SetAnchoredPosition({7, 7});
    m.SetEnabled(true);
    Step(120);
    ExpectAt(other.anchoredPosition(), kB);
    EXPECT_EQ(own->anchoredPosition(), (Vector2{7, 7}));
}

}  // namespace
