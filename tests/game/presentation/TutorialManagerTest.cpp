// The tutorial overlay: hint fades in scaled time with their triggers and texts, delayed toggles
// and what later toggles stop, the message box, and the one-button example pressed twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/presentation/PresentationEvents.h"
#include "game/presentation/TutorialManager.h"
#include "game/presentation/TutorialTriggerExample.h"

namespace {

using game::TutorialManager;
using game::TutorialPhases;

// The tests count frames of a sixtieth of a second and compare the overlay's alpha with a fade
// worked out by hand. Each frame moves the fade by frame time over fade time, so rounding gathers
// and values on the way need this tolerance, while a finished fade is expected to be exactly 0 or
// 1. Animator states are read a frame after their trigger is set.
constexpr float kTol = 1e-4f;

using TutorialTest = testing_support::TutorialOverlayTest;

TEST_F(TutorialTest, CreationHidesTheHintAndTheMessageBox) {
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(messages->enabled());
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(TutorialTest, EachPhaseFadesTheHintInWithItsTriggerAndText) {
    struct Case {
        TutorialPhases phase;
        const char* trigger;
        const char* text;
        const char* shown;
    };
    // An empty text falls back to "SWIPE UP !" whatever the phase, and a value outside the enum,
    // here 9, is handled as SWIPE_UP.
    for (const Case& c : {Case{TutorialPhases::TAP_TAP, "tapTap", "", "SWIPE UP !"},
                          Case{TutorialPhases::SWIPE_RIGHT, "swipeRight", "Go right", "Go right"},
                          Case{TutorialPhases::HOLD, "hold", "", "SWIPE UP !"},
                          Case{TutorialPhases::HOLD_OR_TAP, "holdOrTap", "x", "x"},
                          Case{TutorialPhases::SWIPE_UP, "swipeUp", "", "SWIPE UP !"},
                          Case{static_cast<TutorialPhases>(9), "swipeUp", "", "SWIPE UP !"}}) {
        SCOPED_TRACE(c.trigger);
        group->SetAlpha(0);
        Step(1);
        // The fade's first step comes at once, with this frame's time.
        manager->ToggleGestureTutorial(c.phase, true, 0.5f, 0, c.text);
        EXPECT_EQ(hintText->text(), c.shown);
        // One frame of a 0.5 second fade is (1/60) / 0.5 = 1/30; 14 more make 15/30, and another
        // 15 make 30/30.
        EXPECT_NEAR(Alpha(), 1.0f / 30, kTol);
        Step(14);
        EXPECT_NEAR(Alpha(), 0.5f, kTol);
        EXPECT_EQ(HintState(), c.trigger);
        Step(15);
        EXPECT_NEAR(Alpha(), 1.0f, kTol);
        Step(1);
        EXPECT_EQ(Alpha(), 1.0f);
    }
}

TEST_F(TutorialTest, HidingFadesFromTheCurrentAlphaAndAFadeTimeOfZeroIsAtOnce) {
    group->SetAlpha(0.8f);
    manager->ToggleGestureTutorial(TutorialPhases::HOLD, false, 0.4f);
    // 12 frames are 0.2 seconds, half the fade, so half of 0.8 is left: the fade time covers the
    // way from the current alpha, not from 1.
    Step(12);  // before any frame, the first step adds nothing
    EXPECT_NEAR(Alpha(), 0.4f, kTol);
    EXPECT_EQ(HintState(), "Idle") << "hiding sets no trigger";

    manager->ToggleGestureTutorial(TutorialPhases::HOLD, true, 0);
    EXPECT_EQ(Alpha(), 1.0f) << "on the spot";
    Step(5);
    EXPECT_EQ(Alpha(), 1.0f) << "the earlier fade was stopped";
    manager->ToggleGestureTutorial(TutorialPhases::HOLD, false, 0);
    EXPECT_EQ(Alpha(), 0.0f);
    // One announcement for each toggle, hides included.
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_FALSE(hints[0].shown);
    EXPECT_TRUE(hints[1].shown);
    EXPECT_EQ(hints[1].phase, TutorialPhases::HOLD);
}

TEST_F(TutorialTest, FadesAndDelaysHoldWhileTheGameIsPaused) {
    manager->ToggleGestureTutorial(TutorialPhases::HOLD, true, 0.5f, 0.5f);
    engine::Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(hints.empty()) << "the delay has not run";
    engine::Time::SetTimeScale(1);
    StepSeconds(0.5f);
    EXPECT_EQ(hints.size(), 1u);
    engine::Time::SetTimeScale(0);
    // 60 running frames would have finished the 0.5 second fade, so a small alpha shows that it
    // stopped with the clock.
    Step(60);
    EXPECT_LT(Alpha(), 0.1f);
}

TEST_F(TutorialTest, TheExamplePressedTwiceShowsAfterASecondThenFadesOut) {
    auto& example = Create("Example").AddComponent<game::TutorialTriggerExample>();
    example.OKAY();
    EXPECT_TRUE(example.check);
    Step(59);
    EXPECT_EQ(Alpha(), 0.0f) << "the show waits a second";
    EXPECT_EQ(hintText->text(), "");
    // The 60th frame ends the delay, sets the text and takes the fade's first step, all at once.
    Step(1);
    EXPECT_EQ(hintText->text(), "OMG !");
    EXPECT_NEAR(Alpha(), 1.0f / 30, kTol);
    Step(1);
    EXPECT_EQ(HintState(), "swipeUp");
    Step(13);
    EXPECT_NEAR(Alpha(), 0.5f, kTol);
    Step(15);
    EXPECT_EQ(Alpha(), 1.0f);

    example.OKAY();
    EXPECT_FALSE(example.check);
    EXPECT_NEAR(Alpha(), 1 - 1.0f / 15, kTol) << "a quarter second, a fifteenth a frame";
    Step(6);
    EXPECT_NEAR(Alpha(), 1 - 7.0f / 15, kTol);
    // One step at the press, then 6 and 8 more, make up the 15 frames of a 0.25 second fade.
    Step(8);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(TutorialTest, ASecondPressWithinTheFirstSecondStopsThePendingShow) {
    auto& example = Create("Example").AddComponent<game::TutorialTriggerExample>();
    example.OKAY();
    StepSeconds(0.5f);
    example.OKAY();
    StepSeconds(3);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(HintState(), "Idle");
    // The single entry is the hide: a show is announced after its delay, and this one was stopped
    // before that.
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_FALSE(hints[0].shown);
}

TEST_F(TutorialTest, AToggleStopsADelayedMessage) {
    manager->SimpleMessage(true, "later", 0.5f);
    // The animator is switched on at the call, while the text and the trigger wait for the delay.
    EXPECT_TRUE(messages->enabled());
    manager->ToggleGestureTutorial(TutorialPhases::HOLD, false, 0);
    StepSeconds(1);
    EXPECT_EQ(messageText->text(), "");
    EXPECT_EQ(MessageState(), "Idle");
}

TEST_F(TutorialTest, MessagesShowOnceAndChangeTheirTextInPlaceWhileUp) {
    manager->SimpleMessage(false, "", 0.25f);  // hiding a box that is not up plays the hide too
    // The delay runs out first; the extra frame lets the animator take the trigger.
    StepSeconds(0.25f);
    Step(1);
    EXPECT_EQ(MessageState(), "hideMessage");

    manager->SimpleMessage(true, "Hello");
    EXPECT_EQ(messageText->text(), "Hello");
    Step(1);
    EXPECT_EQ(MessageState(), "showMessage");
    // An active box is how the manager knows that a message is up, and the fixture's states have
    // no clip to activate it.
    box->SetActive(true);  // as the show animation does
    manager->SimpleMessage(true, "Again");
    Step(1);
    EXPECT_EQ(messageText->text(), "Again");
    EXPECT_EQ(MessageState(), "showMessage") << "no rebind, no animation";

    manager->SimpleMessage(false, "ignored");
    Step(1);
    EXPECT_EQ(MessageState(), "hideMessage");
    EXPECT_EQ(messageText->text(), "Again");
}

TEST_F(TutorialTest, ABareManagerFailsAtCreation) {
    // With the fixture's overlay gone, Instance makes a bare manager, whose creation fails for
    // lack of its references. Capturing starts after the removal, so the one error comes from that
    // creation.
    engine.DestroyImmediate(manager->object());
    engine::LogCapture capture;
    (void)TutorialManager::Instance();
    ASSERT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "OnCreate"))
        << capture.entries()[0].message;
}

}  // namespace
