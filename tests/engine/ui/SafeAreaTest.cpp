// The screen's safe area and the SafeArea component that fits a rectangle to it: elements under
// it anchor to the safe area as they would to the screen, whatever the screen and the cuts, and
// follow when either changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

using namespace engine;

namespace {

testing::AssertionResult SameRect(const Rect& got, const Rect& want) {
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-2f; };
    if (near(got.x, want.x) && near(got.y, want.y) && near(got.width, want.width) &&
        near(got.height, want.height))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got " << got.x << "," << got.y << " " << got.width << "x" << got.height;
}

class SafeAreaTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(ScreenState::kDefaultWidth, ScreenState::kDefaultHeight);
    }
    // A root canvas laid out at 1080 x 1920 (halfway between width and height), as the game's.
    SceneObject& MakeCanvas() {
        SceneObject& o = Create("Hud");
        auto& c = o.AddComponent<Canvas>();
        c.matchWidthOrHeight = 0.5f;
        return o;
    }
    SceneObject& MakeSafeArea(SceneObject& parent) {
        SceneObject& o = Create("SafeArea", &parent.transform());
        o.AddComponent<RectTransform>();
        o.AddComponent<SafeArea>();
        return o;
    }
    // An element hanging from the top-right corner of its parent, 250 x 100, 30 in and 80 down.
    RectTransform& MakeCounter(SceneObject& parent) {
        auto& rt = Create("Counter", &parent.transform()).AddComponent<RectTransform>();
        rt.SetAnchors({1, 1}, {1, 1});
        rt.SetPivot({1, 1});
        rt.SetAnchoredPosition({-30, -80});
        rt.SetSizeDelta({250, 100});
        return rt;
    }
};

TEST_F(SafeAreaTest, TheScreensSafeAreaIsTheWholeScreenUntilSetAndStaysOnTheScreen) {
    Screen::SetSize(1080, 2400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));
    Screen::SetSafeArea({0, 100, 1080, 2150});
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 2150));
    // A smaller screen keeps what of it is still on the screen.
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 720, 1180));
    Screen::ResetSafeArea();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 720, 1280));
}

TEST_F(SafeAreaTest, ASafeAreaWithNoSizeIsRefusedAndTheOldOneKept) {
    Screen::SetSize(540, 960);
    Screen::SetSafeArea({0, 40, 540, 880});
    for (const Rect& bad : {Rect(0, 0, 0, 960), Rect(0, 0, 540, -1), Rect(0, 0, NAN, 960)})
        EXPECT_THROW(Screen::SetSafeArea(bad), ArgumentOutOfRangeError);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 40, 540, 880));
}

struct Phone {
    int w, h;
    Rect safe;
};

TEST_F(SafeAreaTest, ElementsUnderItAnchorToTheSafeAreaOnEveryPhone) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& area = MakeSafeArea(canvas);
    RectTransform& counter = MakeCounter(area);
    auto& rect = *area.GetComponent<RectTransform>();
    const Phone phones[] = {
        {720, 1280, {0, 0, 720, 1280}},     {1080, 1920, {0, 0, 1080, 1920}},
        {1080, 2400, {0, 60, 1080, 2220}},  {1440, 3200, {0, 80, 1440, 2980}},
        {1440, 3200, {40, 80, 1360, 2980}},  // rounded corners cut the sides too
    };
    for (const Phone& p : phones) {
        SCOPED_TRACE(std::to_string(p.w) + " x " + std::to_string(p.h));
        Screen::SetSize(p.w, p.h);
        Screen::SetSafeArea(p.safe);
        Step();
        EXPECT_TRUE(SameRect(rect.screenRect(), p.safe));
        // The counter keeps its distance from the safe area's corner, in canvas units.
        const float scale = canvas.GetComponent<Canvas>()->scaleFactor();
        const Rect c = counter.screenRect();
        EXPECT_NEAR(c.xMax(), p.safe.xMax() - 30 * scale, 1e-2f);
        EXPECT_NEAR(c.yMax(), p.safe.yMax() - 80 * scale, 1e-2f);
        EXPECT_NEAR(c.height, 100 * scale, 1e-2f);
    }
}

TEST_F(SafeAreaTest, ItFollowsTheSafeAreaAndApplyFitsAtOnce) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& area = MakeSafeArea(canvas);
    auto& rect = *area.GetComponent<RectTransform>();
    auto& safe = *area.GetComponent<SafeArea>();
    Screen::SetSize(540, 960);
    Step();
    EXPECT_TRUE(SameRect(rect.screenRect(), {0, 0, 540, 960}));
    Screen::SetSafeArea({0, 30, 540, 880});
    safe.Apply();
    EXPECT_TRUE(SameRect(rect.screenRect(), {0, 30, 540, 880}));
    Screen::ResetSafeArea();
    Step();
    EXPECT_TRUE(SameRect(rect.screenRect(), {0, 0, 540, 960}));
}

TEST_F(SafeAreaTest, UnderAnElementItTakesTheSafePartOfThatElement) {
    Screen::SetSize(1080, 1920);
    SceneObject& canvas = MakeCanvas();
    // The top half of the screen.
    SceneObject& top = Create("Top", &canvas.transform());
    auto& topRect = top.AddComponent<RectTransform>();
    topRect.SetAnchors({0, 0.5f}, {1, 1});
    topRect.SetSizeDelta({0, 0});
    SceneObject& area = MakeSafeArea(top);
    Screen::SetSafeArea({0, 100, 1080, 1720});  // 100 off the top and the bottom
    Step();
    EXPECT_TRUE(SameRect(area.GetComponent<RectTransform>()->screenRect(), {0, 960, 1080, 860}));
}

TEST_F(SafeAreaTest, WithoutARectTransformItSaysSoAndDoesNothing) {
    LogCapture log;
    SceneObject& canvas = MakeCanvas();
    Create("Bare", &canvas.transform()).AddComponent<SafeArea>();
    Step(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "once, not every frame";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SafeArea on 'Bare' needs a RectTransform"));
}

}  // namespace
