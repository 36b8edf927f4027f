// Buttons driven through simulated touches and the engine's UI event system: the events they
// raise, the press, release and idle pulse scales, the scroll-view hand-over and the block after
// a release; and what disabling a button puts back.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeapWatch.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollView.h"
#include "game/presentation/ButtonAnimations.h"
#include "game/presentation/ButtonHolding.h"
#include "game/presentation/PresentationEvents.h"
#include "game/presentation/UISceneFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::ButtonAnimations;
using game::ButtonHolding;
using game::ScaleWay;
using testing_support::ButtonEvents;

// Drives buttons with simulated pointer input, steps frames, and compares event counts, transform
// scales and whether the image still takes hits. A shared counter listens to each watched button,
// and small helpers build the animation data and a centred button with a known scale. A derived
// fixture places the button in a scrolling list to test when a drag takes the press away. Times
// are in seconds at 60 frames each, and pixel positions are half the layout units.
constexpr Vector3 kInitial{2, 2, 2};

class ButtonHoldingTest : public testing_support::UISceneTest {
protected:
    // The counts add up across all buttons watched in a test, so a test that loops over cases
    // either resets them or does not compare them.
    ButtonEvents counted;

    ButtonAnimations& Animations(bool loopAnim, ScaleWay way = ScaleWay::Increase,
                                 bool inputAnim = true) {
        return MakeAsset<ButtonAnimations>("ButtonPress", [&](ButtonAnimations& a) {
            a.loopAnim = loopAnim;
            a.scaleWay = way;
            a.inputAnim = inputAnim;
        });
    }
    // A counted button at the centre, its own transform at kInitial.
    ButtonHolding& Button(ButtonAnimations* data, void (*more)(ButtonHolding&) = nullptr) {
        // The starting scale is 2 and not 1, so code that returned to a scale of 1, or set 1.1
        // outright, would fail. The extra callback runs last, during creation, and can therefore
        // override what is set here.
        ButtonHolding& b = MakeButton([&](ButtonHolding& button) {
            button.transform().SetLocalScale(kInitial);
            button.data = data;
            if (more) more(button);
        });
        counted.Watch(b);
        return b;
    }
    static float ScaleOf(const ButtonHolding& b) { return b.transform().localScale().x; }
};

TEST_F(ButtonHoldingTest, WithoutDataRaisesItsThreeEventsAndNeverScales) {
    ButtonHolding& b = Button(nullptr);
    Press(kCentre);
    EXPECT_EQ(counted.down, 1);
    EXPECT_EQ(engine::Tweens::Count(b.object()), 0);
    Step(10);
    Release(kCentre);
    EXPECT_EQ(counted.up, 1);
    EXPECT_EQ(counted.click, 1);
    // Longer than the one-second pause before an idle pulse, so a pulse started without data would
    // have shown by now.
    StepSeconds(3);
    EXPECT_EQ(b.transform().localScale(), kInitial);
    EXPECT_EQ(engine::Tweens::Count(b.object()), 0);

    // A second press while down raises its event again; the release comes once.
    const engine::PointerEventData e;
    // These calls go straight to the handlers, past the event system. Two presses bring down from
    // 1 to 3, while up goes only from 1 to 2, because the first release clears the pressed state
    // and the second finds nothing to release.
    b.OnPointerDown(e);
    b.OnPointerDown(e);
    b.OnPointerUp(e);
    b.OnPointerUp(e);
    EXPECT_EQ(counted.down, 3);
    EXPECT_EQ(counted.up, 2);
    EXPECT_EQ(counted.click, 1) << "a click comes from the event system only";
}

TEST_F(ButtonHoldingTest, PressScalesByTheScaleWayAndReleaseComesBack) {
    struct Case {
        ScaleWay way;
        Vector3 pressed;
    };
    // From 2 the pressed scales are 2.2 for Increase and about 1.818 for Decrease: the second
    // divides by 1.1 and does not subtract a tenth, which would give 1.8.
    for (const Case& c :
         {Case{ScaleWay::Increase, kInitial * 1.1f}, Case{ScaleWay::Decrease, kInitial / 1.1f}}) {
        SCOPED_TRACE(static_cast<int>(c.way));
        ButtonAnimations& data = Animations(false, c.way);
        ButtonHolding& b = Button(&data);
        Press(kCentre);
        Step(3);
        EXPECT_GT(std::abs(ScaleOf(b) - kInitial.x), 0.01f) << "the press is a tween, not a jump";
        StepSeconds(0.2f);
        EXPECT_VEC_NEAR(b.transform().localScale(), c.pressed, 1e-4f);
        Release(kCentre);
        StepSeconds(0.2f);
        EXPECT_VEC_NEAR(b.transform().localScale(), kInitial, 1e-4f);
        EXPECT_EQ(engine::Tweens::Count(b.object()), 0) << "no pulse without loopAnim";
        // The button goes before its data because it holds a pointer to it. Both must go before
        // the next round, which creates another asset under the same name.
        engine.DestroyImmediate(b.object());
        RemoveAsset(data);
    }
}

// With the default curve a pulse swells from initial / 1.1 to initial x 1.1 and back, after a
// one-second pause; the pause comes again before every pulse.
TEST_F(ButtonHoldingTest, IdlePulseRunsBetweenDividedAndMultipliedScalesAfterEachPause) {
    ButtonHolding& b = Button(&Animations(true));
    // The first sample is taken before any frame, so x[n] is the scale after frame n and the
    // windows below can be read as frame numbers.
    std::vector<float> x{ScaleOf(b)};
    // 240 frames are four seconds: pause to 60, pulse to 120, pause to 180, pulse to 240. The
    // windows stay a few frames inside these edges so that a small shift in timing does not
    // matter.
    for (int frame = 1; frame <= 240; ++frame) {
        Step();
        x.push_back(ScaleOf(b));
    }
    auto window = [&](int from, int to) {
        return std::minmax_element(x.begin() + from, x.begin() + to + 1);
    };
    auto [firstPauseMin, firstPauseMax] = window(0, 55);
    EXPECT_EQ(*firstPauseMin, kInitial.x);
    EXPECT_EQ(*firstPauseMax, kInitial.x);
    auto [pulseMin, pulseMax] = window(62, 118);
    EXPECT_NEAR(*pulseMax, kInitial.x * 1.1f, 1e-3f);
    EXPECT_GE(*pulseMin, kInitial.x / 1.1f - 1e-4f);
    // After a pulse the button rests at the low end, about 1.818, and not at its initial 2. Only
    // the first pause shows the initial scale.
    auto [pauseMin, pauseMax] = window(124, 176);
    EXPECT_NEAR(*pauseMin, kInitial.x / 1.1f, 1e-4f);
    EXPECT_NEAR(*pauseMax, kInitial.x / 1.1f, 1e-4f);
    auto [againMin, againMax] = window(182, 238);
    EXPECT_NEAR(*againMax, kInitial.x * 1.1f, 1e-3f);
    EXPECT_NEAR(*std::min_element(x.begin(), x.end()), kInitial.x / 1.1f, 1e-4f);
    EXPECT_LE(*std::max_element(x.begin(), x.end()), kInitial.x * 1.1f + 1e-4f);
}

TEST_F(ButtonHoldingTest, WithoutInputAnimPressAndReleaseLeaveThePulseRunning) {
    ButtonAnimations& data = Animations(true, ScaleWay::Increase, false);
    ButtonHolding& pressed = MakeButton([&](ButtonHolding& b) { b.data = &data; }, {-300, 0});
    ButtonHolding& untouched = MakeButton([&](ButtonHolding& b) { b.data = &data; }, {300, 0});
    counted.Watch(pressed);
    const Vector2 onPressed{270 - 150, 480};
    float largest = 0;
    // The first press, frames 70 to 100, falls inside a pulse and the second, 150 to 160, inside a
    // pause, so a restart of either phase would part the two buttons. Input is set before Step so
    // that the same frame handles it.
    for (int frame = 1; frame <= 200; ++frame) {
        if (frame == 70 || frame == 150) input.PointerDown(1, onPressed);
        if (frame == 100 || frame == 160) input.PointerUp(1, onPressed);
        Step();
        ASSERT_EQ(pressed.transform().localScale(), untouched.transform().localScale())
            << "frame " << frame;
        largest = std::max(largest, ScaleOf(pressed));
    }
    EXPECT_EQ(counted.down, 2);
    EXPECT_EQ(counted.up, 2);
    // Equal scales alone would also pass if neither button ever moved; this rules that out.
    EXPECT_GT(largest, 1.05f) << "the pulse ran";
}

TEST_F(ButtonHoldingTest, LeavingAPressedButtonReleasesItAndTheLaterPointerUpRaisesNothing) {
    ButtonHolding& b = Button(&Animations(false));
    Press(kCentre);
    StepSeconds(0.2f);
    EXPECT_VEC_NEAR(b.transform().localScale(), kInitial * 1.1f, 1e-4f);
    MoveTo({500, 900});
    EXPECT_EQ(counted.up, 1);
    EXPECT_FALSE(b.alreadyDown);
    StepSeconds(0.2f);
    EXPECT_VEC_NEAR(b.transform().localScale(), kInitial, 1e-4f);
    // Leaving has already cleared the pressed state, so the real pointer-up finds nothing to
    // release, and away from the button it is no click.
    Release({500, 900});
    EXPECT_EQ(counted.up, 1);
    EXPECT_EQ(counted.click, 0);
}

// The list of ScrollViewTest's shape: a 400 x 400 viewport at the centre with a vertical list
// hung from its top and the button (300 x 100 units) at the list's top, around pixel (270, 555).
class ScrollButtonTest : public ButtonHoldingTest {
protected:
    // The 400-unit viewport is 200 pixels high around y = 480, so its top is at 580. The button's
    // 100 units are 50 pixels, from 530 to 580, with the middle at 555. It spans x from 195 to
    // 345.
    static constexpr Vector2 kOnButton{270, 555};
    ButtonHolding* button = nullptr;

    void SetUp() override {
        ButtonHoldingTest::SetUp();
        engine::RectTransform& viewport = MakeRect("Viewport", {0, 0}, {400, 400});
        viewport.object().AddComponent<engine::Image>();
        engine::RectTransform& list = MakeRect("List", {0, 0}, {400, 1200}, &viewport.object());
        // Anchor and pivot are both at the top centre, so position zero puts the list's upper edge
        // on the viewport's and the rest hangs below.
        list.SetAnchors({0.5f, 1}, {0.5f, 1});
        list.SetPivot({0.5f, 1});
        auto& scroll = viewport.object().AddComponent<engine::ScrollView>();
        scroll.content = &list;
        ButtonAnimations& data = Animations(false);
        button = &MakeButton(
            [&](ButtonHolding& b) {
                b.data = &data;
                b.onScrollRect = true;
                auto& rt = *b.GetComponent<engine::RectTransform>();
                rt.SetAnchors({0.5f, 1}, {0.5f, 1});
                rt.SetPivot({0.5f, 1});
            },
            {0, 0}, &list.object(), {300, 100});
        counted.Watch(*button);
    }
    bool ButtonTakesHits(Vector2 p) const { return events.Raycast(p) == &button->object(); }
};

TEST_F(ScrollButtonTest, DragOfMoreThanFiftyPixelsReleasesTheButtonAndItsImageTakesNoHits) {
    struct Case {
        float dx;
        bool handedOver;
    };
    // The limit is strict, 50 stays and 51 hands over, and it works in both directions. At x = 321
    // or 219 the pointer is still over the button, so the distance causes the release and not
    // leaving the button.
    for (const Case& c : {Case{51, true}, Case{50, false}, Case{-51, true}}) {
        SCOPED_TRACE(c.dx);
        counted = {};
        Press(kOnButton);
        ASSERT_EQ(counted.down, 1);
        const Vector2 to = kOnButton + Vector2{c.dx, 0};
        MoveTo(to);
        Step(5);
        EXPECT_EQ(counted.up, c.handedOver ? 1 : 0);
        EXPECT_EQ(button->alreadyDown, !c.handedOver);
        EXPECT_EQ(button->image->raycastTarget(), !c.handedOver);
        EXPECT_EQ(ButtonTakesHits(to), !c.handedOver);
        Release(to);
        EXPECT_EQ(counted.up, 1) << "released once either way";
        EXPECT_EQ(counted.click, 0) << "the list took the press over";
        // The hand-over turned hits off; without this the next case's press would miss the button
        // and fail its ASSERT.
        button->image->SetRaycastTarget(true);
    }
}

TEST_F(ScrollButtonTest, TheDragWatchEndsWithTheRelease) {
    Tap(kOnButton);
    EXPECT_EQ(counted.up, 1);
    // The pointer far from where the press began, on the next press elsewhere.
    const Vector2 away{270, 100};
    // This point lies below the viewport and 455 pixels from the first press. A drag watch that
    // outlived its release would see far more than 50 pixels and switch the image's hits off.
    Press(away);
    MoveTo(away + Vector2{0, 30});
    Release(away + Vector2{0, 30});
    Step(5);
    EXPECT_EQ(counted.up, 1) << "no second release";
    EXPECT_TRUE(button->image->raycastTarget());
    EXPECT_TRUE(ButtonTakesHits(kOnButton));
    Tap(kOnButton);
    EXPECT_EQ(counted.down, 2);
    EXPECT_EQ(counted.click, 2);
}

TEST_F(ButtonHoldingTest, AfterAReleaseTheImageIgnoresHitsForBlockingDelayScaledSeconds) {
    ButtonHolding& b = Button(nullptr, [](ButtonHolding& button) {
        button.blockRaycastingAfterClick = true;
        button.blockingDelay = 0.5f;
    });
    // Half a second of game time at half speed takes 60 frames. The first wait below stays under
    // that and the second goes past it.
    engine::Time::SetTimeScale(0.5f);  // the block lasts a second of frames
    Tap(kCentre);
    EXPECT_EQ(counted.click, 1);
    EXPECT_FALSE(b.image->raycastTarget());
    Step(40);
    Tap(kCentre);  // 42 frames after the release: 0.35 s of game time
    // The block refuses the press itself, not only the click, because the image no longer takes
    // hits.
    EXPECT_EQ(counted.down, 1);
    EXPECT_EQ(events.Raycast(kCentre), nullptr);
    Step(20);
    EXPECT_TRUE(b.image->raycastTarget());
    Tap(kCentre);
    EXPECT_EQ(counted.down, 2);
    EXPECT_EQ(counted.click, 2);
    EXPECT_FALSE(b.image->raycastTarget()) << "blocked again after the second release";
}

TEST_F(ButtonHoldingTest, DisablingPutsTheScaleBackAtOnceWithoutEvents) {
    ButtonHolding& b = Button(&Animations(true));
    Press(kCentre);
    Step(3);
    ASSERT_GT(ScaleOf(b), kInitial.x + 0.01f);
    b.SetEnabled(false);
    // Checked with no frame in between, so the scale is set back directly and not by a tween that
    // a disabled button might never finish.
    EXPECT_EQ(b.transform().localScale(), kInitial);
    EXPECT_FALSE(b.alreadyDown);
    StepSeconds(3);
    EXPECT_EQ(b.transform().localScale(), kInitial) << "no tween left running";
    Release(kCentre);
    EXPECT_EQ(counted.up, 0);
    EXPECT_EQ(counted.click, 0);

    b.SetEnabled(true);
    // The one-second pause plus half a second of pulse. A shorter wait would still find the
    // initial scale, pulse or not.
    StepSeconds(1.5f);
    EXPECT_NE(b.transform().localScale(), kInitial) << "the pulse runs again";
}

// A button whose object is switched off during its block takes presses again when shown.
TEST_F(ButtonHoldingTest, HidingAButtonDuringItsBlockEndsTheBlock) {
    ButtonHolding& b = Button(nullptr, [](ButtonHolding& button) {
        button.blockRaycastingAfterClick = true;
        // Hiding the object from its own click leaves the block pending on an inactive button,
        // which is the situation under test.
        button.onClickEvent.AddListener([&button] { button.object().SetActive(false); });
    });
    Tap(kCentre);
    EXPECT_FALSE(b.object().activeSelf());
    StepSeconds(2);
    b.object().SetActive(true);
    EXPECT_TRUE(b.image->raycastTarget());
    Tap(kCentre);
    EXPECT_EQ(counted.click, 2);
}

// The game's click sound hears every accepted click, before the button's own wiring, and only
// those: no press that ends elsewhere, no tap the block refuses.
TEST_F(ButtonHoldingTest, EachAcceptedClickIsAnnouncedOnceBeforeItsOnClickEvent) {
    ButtonHolding& b = Button(nullptr, [](ButtonHolding& button) {
        button.blockRaycastingAfterClick = true;
        button.blockingDelay = 0.5f;
    });
    // Starting at -1 separates "never announced" from 0, which means announced before the button's
    // own click event was counted.
    int pressed = 0, clicksBeforeAnnounce = -1;
    engine::Listening<> listening(game::PresentationEvents::buttonPressed(), [&] {
        ++pressed;
        clicksBeforeAnnounce = counted.click;
    });
    Tap(kCentre);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(clicksBeforeAnnounce, 0);
    Step(5);
    Tap(kCentre);  // refused: the block lasts half a second
    EXPECT_EQ(pressed, 1);
    StepSeconds(1);
    Press(kCentre);
    MoveTo({500, 900});
    Release({500, 900});
    EXPECT_EQ(pressed, 1) << "a press that leaves the button is no click";
    // Gives any block from the last release time to run out, so the next tap is not refused.
    StepSeconds(1);
    Tap(kCentre);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(counted.click, 2);

    if (!testing_support::HeapWatch::Available()) GTEST_SKIP() << "no allocation hooks";
    const engine::PointerEventData e;
    // Calling the handler directly goes past the hit test, so it is heard even though the tap just
    // before has blocked the image. Only the announcement and the button's listeners run inside
    // the count.
    EXPECT_EQ(testing_support::HeapWatch::Count([&] { b.OnPointerClick(e); }), 0u);
    EXPECT_EQ(pressed, 3);
}

}  // namespace
