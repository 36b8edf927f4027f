// The scroll view under a simulated finger: drags, glides, ends, and the buttons on its list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEventSystem.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct ClickCounter : Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

// On the default 540 x 960 screen a canvas unit is half a pixel. The viewport is 400 x 400 units
// at the centre (pixels 170..370 by 380..580); the list in it is 1200 units tall, hung from its
// top, so it scrolls up by at most 800 units. A button sits at the list's top.
class ScrollViewTest : public EngineTest {
protected:
    InputState& input = engine.AddSystem<InputState>();
    UIEventSystem& events = engine.AddSystem<UIEventSystem>(engine, input);
    ScrollView* scroll = nullptr;
    RectTransform* list = nullptr;
    ClickCounter* button = nullptr;
    static constexpr Vector2 kOnButton{270, 560};

    void SetUp() override {
        SceneObject& canvas = Create("Canvas");
        canvas.AddComponent<Canvas>();
        RectTransform& viewport = Rect("Viewport", canvas, {0.5f, 0.5f}, {400, 400});
        viewport.object().AddComponent<Image>();  // what takes presses between the buttons
        list = &Rect("List", viewport.object(), {0.5f, 1}, {400, 1200});
        RectTransform& b = Rect("Button", list->object(), {0.5f, 1}, {300, 100});
        b.object().AddComponent<Image>();
        button = &b.object().AddComponent<ClickCounter>();
        scroll = &viewport.object().AddComponent<ScrollView>();
        scroll->content = list;
    }
    RectTransform& Rect(const std::string& name, SceneObject& parent, Vector2 anchor,
                        Vector2 size) {
        auto& rt = Create(name, &parent.transform()).AddComponent<RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(anchor);
        rt.SetSizeDelta(size);
        return rt;
    }
    // Presses at `from`, moves `frames` times by `step` pixels, one frame each, and lets go.
    void Swipe(Vector2 from, Vector2 step, int frames) {
        input.PointerDown(1, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            input.PointerMove(1, from + step * static_cast<float>(i));
            Step();
        }
        input.PointerUp(1, from + step * static_cast<float>(frames));
        Step();
    }
    float Offset() const { return list->anchoredPosition().y; }
};

TEST_F(ScrollViewTest, PressThatTravelsScrollsAndDoesNotClick) {
    scroll->inertia = false;
    Swipe(kOnButton, {0, 15}, 4);
    EXPECT_NEAR(Offset(), 4 * 15 * 2, 1e-3f);  // pixels to units
    EXPECT_EQ(button->clicks, 0);
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollViewTest, PressThatStaysWithinTheThresholdClicks) {
    Swipe(kOnButton, {0, 0}, 0);
    Swipe(kOnButton, {3, 3}, 2);
    EXPECT_EQ(button->clicks, 2);
    EXPECT_EQ(Offset(), 0);
}

struct ClampCase {
    const char* name;
    float pixelsPerFrame;
    float offset;  // units the list ends up scrolled
};

class ScrollClampTest : public ScrollViewTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ScrollClampTest, ListStaysWithinItsEnds) {
    scroll->inertia = false;
    Swipe({270, 480}, {0, GetParam().pixelsPerFrame}, 10);
    EXPECT_NEAR(Offset(), GetParam().offset, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ends, ScrollClampTest,
                         ::testing::Values(ClampCase{"Within", 20, 400},
                                           ClampCase{"PastTheTop", -20, 0},
                                           ClampCase{"PastTheBottom", 60, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, LetGoTheListGlidesAndSlowsByTheDecelerationRate) {
    scroll->decelerationRate = 0.01f;
    Swipe({270, 480}, {0, 12}, 3);  // 24 units a frame when let go
    const float released = Offset();
    float speed = scroll->velocity().y;
    ASSERT_GT(speed, 0);
    EXPECT_LT(speed, 24 / kFrame);
    for (int frame = 0; frame < 30; ++frame) {
        const float before = Offset();
        Step();
        const float now = scroll->velocity().y;
        EXPECT_NEAR(now, speed * std::pow(0.01f, kFrame), speed * 1e-4f);
        EXPECT_NEAR(Offset() - before, now * kFrame, 1e-3f);
        speed = now;
    }
    EXPECT_GT(Offset(), released);
    Step(600);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(Offset(), 800);
}

TEST_F(ScrollViewTest, GlideStopsAtAnEnd) {
    Swipe({270, 400}, {0, 40}, 6);  // towards the bottom, fast
    Step(60);
    EXPECT_NEAR(Offset(), 800, 1e-3f);
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollViewTest, MaskedViewportHidesTheListOutsideItFromTaps) {
    SceneObject& viewport = scroll->object();
    viewport.AddComponent<RectMask>();
    // Under the scroll view, drawn before it: a backdrop over the whole screen.
    RectTransform& backdrop = Rect("Backdrop", *viewport.parent(), {0.5f, 0.5f}, {1080, 1920});
    backdrop.transform().SetSiblingIndex(0);
    backdrop.object().AddComponent<Image>();
    auto& behind = backdrop.object().AddComponent<ClickCounter>();
    // A second button 300 units down the list.
    RectTransform& lower = Rect("Lower", list->object(), {0.5f, 1}, {300, 100});
    lower.SetAnchoredPosition({0, -300});
    lower.object().AddComponent<Image>();
    auto& lowerClicks = lower.object().AddComponent<ClickCounter>();

    // Scrolled 200 units (100 pixels) on: the top button lies above the viewport (pixels 630 to
    // 680), the lower one inside it (480 to 530).
    list->SetAnchoredPosition({0, 200});
    Step();
    const Vector2 onHiddenButton = kOnButton + Vector2{0, 100}, onLowerButton{270, 505};
    EXPECT_EQ(events.Raycast(onHiddenButton), &backdrop.object());
    Swipe(onHiddenButton, {0, 0}, 0);
    EXPECT_EQ(button->clicks, 0);
    EXPECT_EQ(behind.clicks, 1) << "the tap reaches what is under the hidden button";
    Swipe(onLowerButton, {0, 0}, 0);
    EXPECT_EQ(lowerClicks.clicks, 1);

    // Scrolled back, the top button is inside again.
    list->SetAnchoredPosition({0, 0});
    Swipe(kOnButton, {0, 0}, 0);
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(behind.clicks, 1);
}

TEST_F(ScrollViewTest, ListShorterThanTheViewportStaysAtItsTop) {
    list->SetSizeDelta({400, 200});
    Swipe({270, 480}, {0, 20}, 5);
    Step(30);
    EXPECT_NEAR(Offset(), 0, 1e-3f);
}

}  // namespace
