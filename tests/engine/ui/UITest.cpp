/*
 * Exercises UI layout, group alpha, hit testing and pointer event dispatch. The fixture adds an
 * input state and then an event system to the engine; its helpers queue pointer input there and
 * step frames, so that the event system turns the input into handler calls. Probes on the elements
 * append those calls to one journal shared by the whole test, which is compared with the exact
 * expected order. Layout tests bypass this path and read rects directly, without stepping a frame.
 * The y axis points up, and (270, 480) is the centre of a 540 x 960 screen, where centred elements
 * are hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HeapWatch.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"

using namespace engine;
using testing_support::EngineTest;
using Journal = std::vector<std::string>;

namespace {
// Notes every pointer event it receives as "<object>.<event>".
struct Probe : Component,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IPointerEnterHandler,
               IPointerExitHandler,
               IDragHandler {
    explicit Probe(Journal& j) : journal(j) {}
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    // The journal records order across all objects, while last keeps only the newest event of this
    // one probe, whatever its kind. A test that wants the data of a drag must read it before the
    // release overwrites it.
    void Note(const char* what, const PointerEventData& e) {
        journal.push_back(object().name + "." + what);
        last = e;
    }
    // Borrowed from the test, so probes on different objects write into the same list and their
    // relative order can be checked.
    Journal& journal;
    PointerEventData last;
};

// Handles clicks and nothing else, so that a press or a hover on its object has to look further up
// the hierarchy for a handler.
struct ClickOnly : Component, IPointerClickHandler {
    explicit ClickOnly(Journal& j) : journal(j) {}
    void OnPointerClick(const PointerEventData&) override {
        journal.push_back(object().name + ".click");
    }
    Journal& journal;
};

// Compares within a thousandth because the rects come out of float scaling. A failure is reported
// at these lines, not at the caller, so loops over cases need their SCOPED_TRACE to show which
// case broke.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}
}  // namespace

class UITest : public EngineTest {
protected:
    // Declared before events on purpose: members are initialised in declaration order, and the
    // event system's initialiser uses this reference.
    InputState& input = engine.AddSystem<InputState>();
    UIEventSystem& events = engine.AddSystem<UIEventSystem>(engine, input);
    // Grows for the whole test; a test that checks several gestures one by one has to clear it in
    // between.
    Journal journal;

    // A root canvas laid out at 1080 x 1920 and scaled by the screen width.
    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& c = Create(name).AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }
    // The defaults anchor and pivot the rect at the parent's centre, so anchoredPosition is then
    // the offset between the two centres and size is the full size. With anchors apart, size is
    // instead added to the span between them, and {0, 0} fills that span exactly.
    RectTransform& MakeRect(const std::string& name, SceneObject& parent, Vector2 anchoredPosition,
                            Vector2 size, Vector2 anchorMin = {0.5f, 0.5f},
                            Vector2 anchorMax = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
        auto& rt = Create(name, &parent.transform()).AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetAnchoredPosition(anchoredPosition);
        rt.SetSizeDelta(size);
        rt.SetPivot(pivot);
        return rt;
    }
    // An image element with a probe; canvas units are half a pixel on the default screen.
    Probe& MakeButton(const std::string& name, SceneObject& parent, Vector2 anchoredPosition,
                      Vector2 size = {200, 200}) {
        auto& rt = MakeRect(name, parent, anchoredPosition, size);
        rt.object().AddComponent<Image>();
        return rt.object().AddComponent<Probe>(journal);
    }
    // Each gesture helper queues its input first and then steps, since handlers run during the
    // step. They share pointer id 1, so Press, Drag and Release form one continuous touch.
    void Press(Vector2 p) {
        input.PointerDown(1, p);
        Step();
    }
    void Drag(Vector2 p) {
        input.PointerMove(1, p);
        Step();
    }
    void Release(Vector2 p) {
        input.PointerUp(1, p);
        Step();
    }
    // Needs two frames: a press and release queued together are delivered one per frame, so a
    // single step would leave the element pressed.
    void Tap(Vector2 p) {
        input.Tap(1, p);
        Step(2);
    }
};

// --- Layout ---

TEST_F(UITest, ScaleFactorBlendsWidthAndHeightRatios) {
    // Match 0 takes the width ratio and match 1 the height ratio. In between, the ratios are
    // blended as powers: for 1080 x 960 against 1080 x 1920 at 0.5, 1^0.5 * 0.5^0.5 is about
    // 0.707. The last case has a reference width of 0, which must give a factor of 1 and not a
    // division by zero.
    struct Case {
        Vector2 screen, reference;
        float match, expected;
    };
    const Case cases[] = {
        {{540, 960}, {1080, 1920}, 0, 0.5f},
        {{540, 960}, {1080, 1920}, 1, 0.5f},
        {{1080, 960}, {1080, 1920}, 0, 1.0f},
        {{1080, 960}, {1080, 1920}, 1, 0.5f},
        {{1080, 960}, {1080, 1920}, 0.5f, std::sqrt(0.5f)},  // geometric, not arithmetic (0.75)
        {{1080, 2400}, {1080, 1920}, 1, 1.25f},
        {{1080, 2400}, {0, 1920}, 0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, c.reference, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UITest, AnchorsAndAnchoredPositionsGivePixelRectsOnTwoScreens) {
    // An edge is the anchor point in the parent plus the scaled offset, shifted by the pivot's
    // share of the size. For the top-left case on the small screen, the anchor is (0, 960) and the
    // offset (20, -30) * 0.5, giving (10, 945). The pivot is the rect's own top left, so 40 px of
    // height reach down to y 905.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect onSmall;  // 540 x 960: 0.5 px per unit, canvas 1080 x 1920 units
        Rect onTall;   // 1080 x 2400: 1 px per unit, canvas 1080 x 2400 units
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {220, 455, 100, 50},
         {440, 1150, 200, 100}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -200},
         {200, 100},
         {270, 355, 100, 50},
         {540, 950, 200, 100}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {300, 80},
         {10, 905, 150, 40},
         {20, 2290, 300, 80}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {10, 10, 520, 940},
         {20, 20, 1040, 2360}},
        {"bar along the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 50},
         {0, 100},
         {0, 25, 540, 50},
         {0, 50, 1080, 100}},
        {"right half, pivot at the right",
         {0.5f, 0},
         {1, 1},
         {1, 0.5f},
         {-10, 0},
         {0, 0},
         {265, 0, 270, 960},
         {530, 0, 540, 2400}},
    };
    Canvas& canvas = MakeCanvas("canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = MakeRect(c.name, canvas.object(), c.anchoredPosition, c.sizeDelta,
                                     c.anchorMin, c.anchorMax, c.pivot);
        // The size changes with no frame stepped in between, so the same rect must pick up the new
        // screen on the next read; a cached result from the small screen would fail the second
        // comparison.
        Screen::SetSize(540, 960);
        ExpectRect(rt.screenRect(), c.onSmall);
        Screen::SetSize(1080, 2400);
        ExpectRect(rt.screenRect(), c.onTall);
        EXPECT_TRUE(rt.Contains(c.onTall.center()));
        // One pixel past the top right corner is outside in both axes.
        EXPECT_FALSE(rt.Contains(c.onTall.max() + Vector2(1, 1)));
    }
}

TEST_F(UITest, NestedRectsFollowTheirParentsScaleAndAnchors) {
    Canvas& canvas = MakeCanvas("canvas");
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;  // one unit per pixel
    // A 400 x 40 bar centred on the screen, its fill on the left half of it.
    RectTransform& bar = MakeRect("bar", canvas.object(), {0, 0}, {400, 40});
    // Anchors from (0, 0) to (0.5, 1) with no size delta make the fill's width purely a share of
    // the bar's: half of 400 is 200, starting at the bar's left edge, x 70.
    RectTransform& fill = MakeRect("fill", bar.object(), {0, 0}, {0, 0}, {0, 0}, {0.5f, 1});
    ExpectRect(fill.screenRect(), {70, 460, 200, 40});
    EXPECT_EQ(fill.rect(), Rect(-100, -20, 200, 40));  // relative to its pivot

    // Moving only the right anchor resizes the fill like a progress bar: 0.25 * 400 gives 100,
    // while the left edge stays at x 70.
    fill.SetAnchorMaxX(0.25f);
    ExpectRect(fill.screenRect(), {70, 460, 100, 40});
    EXPECT_EQ(fill.anchorMax(), Vector2(0.25f, 1));

    // Scaling the bar's Transform grows it (and its fill) about the bar's pivot.
    bar.transform().SetLocalScale({2, 2, 1});
    // The bar's pivot is its centre (270, 480), so doubling 400 x 40 gives 800 x 80 from x 270 -
    // 400 = -130 and y 480 - 40 = 440. The fill keeps its quarter share, 200 px, and the same left
    // edge.
    ExpectRect(bar.screenRect(), {-130, 440, 800, 80});
    ExpectRect(fill.screenRect(), {-130, 440, 200, 80});

    auto corners = fill.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector2(-130, 440));  // bottom left
    EXPECT_EQ(corners[1], Vector2(-130, 520));  // top left
    EXPECT_EQ(corners[2], Vector2(70, 520));    // top right
    EXPECT_EQ(corners[3], Vector2(70, 440));    // bottom right

    // Placing by screen position goes through the anchored position.
    fill.SetPosition({100, 500});
    EXPECT_EQ(fill.position(), Vector2(100, 500));
    // The fill's anchors span the bar's left quarter, whose centre is now at (-30, 480) on screen.
    // The target lies (130, 20) px from there, and dividing by the bar's scale of 2 gives (65,
    // 10).
    EXPECT_EQ(fill.anchoredPosition(), Vector2(65, 10));

    // Objects without a RectTransform in between are skipped.
    auto& plain = Create("plain", &bar.transform());
    RectTransform& deep = MakeRect("deep", plain, {0, 0}, {10, 10});
    // The plain object contributes no rect, so the centre anchors resolve against the bar and both
    // positions coincide.
    EXPECT_EQ(deep.position(), bar.position());
}

TEST_F(UITest, FilledImageDrawsItsShareFromTheFillOrigin) {
    Canvas& canvas = MakeCanvas("canvas");
    RectTransform& rt = MakeRect("life", canvas.object(), {0, 0}, {400, 40});
    auto& image = rt.object().AddComponent<Image>();
    // The image is not of the filled type yet, so it draws its whole rect.
    EXPECT_EQ(image.FilledRect(), rt.rect());
    image.type = Image::Type::Filled;
    image.SetFillAmount(0.25f);
    // A quarter of 400 is 100 units, measured from the left edge at -200. With the origin on the
    // right, the same 100 units end at +200 and therefore start at 100.
    EXPECT_EQ(image.FilledRect(), Rect(-200, -20, 100, 40));
    image.fillOrigin = Image::FillOrigin::Right;
    EXPECT_EQ(image.FilledRect(), Rect(100, -20, 100, 40));
    image.SetFillAmount(1.5f);
    // Amounts above 1 are clamped when set, so the drawn share cannot exceed the rect.
    EXPECT_EQ(image.fillAmount(), 1.0f);
}

TEST_F(UITest, LabelIsWorldSpaceWithoutARectTransform) {
    auto& world = Create("price").AddComponent<TextLabel>();
    EXPECT_TRUE(world.worldSpace());
    Canvas& canvas = MakeCanvas("canvas");
    auto& ui =
        MakeRect("title", canvas.object(), {0, 0}, {300, 60}).object().AddComponent<TextLabel>();
    EXPECT_FALSE(ui.worldSpace());
    // A label does not take hits by default, so text on a button leaves the button itself as the
    // element hit.
    EXPECT_FALSE(ui.raycastTarget());
    ui.SetText("Level 5");
    EXPECT_EQ(ui.text(), "Level 5");
}

// --- Canvas groups ---

TEST_F(UITest, GroupAlphaMultipliesDownTheTree) {
    Canvas& canvas = MakeCanvas("canvas");
    auto& outer = canvas.object().AddComponent<CanvasGroup>();
    RectTransform& panel = MakeRect("panel", canvas.object(), {0, 0}, {500, 500});
    auto& inner = panel.object().AddComponent<CanvasGroup>();
    auto& image = MakeRect("icon", panel.object(), {0, 0}, {50, 50}).object().AddComponent<Image>();
    image.SetColor({1, 0, 0, 0.8f});
    outer.SetAlpha(0.5f);
    inner.SetAlpha(0.5f);
    // Own alpha times every enabled group on the way up: 0.8 * 0.5 * 0.5 = 0.2. The red channel
    // stays untouched.
    EXPECT_FLOAT_EQ(image.drawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(image.drawColor().r, 1.0f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel.object()), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(canvas.object()), 0.5f);
    inner.SetEnabled(false);  // a disabled group has no say
    // Only the outer group counts now: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image.drawColor().a, 0.4f);
    outer.SetAlpha(1.5f);
    EXPECT_EQ(outer.alpha(), 1.0f);
    outer.interactable = false;
    // The flag is set on the canvas, two levels above the icon, so this checks that it is
    // inherited.
    EXPECT_FALSE(CanvasGroup::Interactable(image.object()));
}

TEST_F(UITest, GroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    Canvas& canvas = MakeCanvas("canvas");
    MakeButton("button", canvas.object(), {0, 0});
    // A full-screen overlay drawn above the button.
    RectTransform& overlay = MakeRect("overlay", canvas.object(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    overlay.object().AddComponent<Image>();
    auto& group = overlay.object().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap({270, 480});
    EXPECT_EQ(journal,
              (Journal{"button.enter", "button.down", "button.up", "button.click", "button.exit"}));

    journal.clear();
    group.blocksRaycasts = true;
    Tap({270, 480});
    // The overlay now takes the hit but has no handlers. Events go up from it to its ancestors and
    // never sideways, so the button beneath, a sibling, hears nothing.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(events.Raycast({270, 480}), &overlay.object());
}

// --- Hits ---

TEST_F(UITest, TopmostElementTakesTheHit) {
    // Each arrangement starts from the same two overlapping buttons and changes one thing. The
    // lambdas capture nothing, which lets them convert to the plain function pointer, so all they
    // need comes in as parameters.
    struct Case {
        const char* name;
        void (*arrange)(SceneObject& low, SceneObject& high, Canvas& lowCanvas, Canvas& highCanvas);
        const char* expected;  // the object hit at the centre, or "" for none
    };
    const Case cases[] = {
        {"higher sorting order wins over hierarchy order",
         [](SceneObject&, SceneObject&, Canvas&, Canvas&) {}, "high"},
        {"equal order: later in the hierarchy wins",
         [](SceneObject&, SceneObject&, Canvas& lowCanvas, Canvas&) { lowCanvas.sortingOrder = 5; },
         "low"},
        {"image that is not a raycast target does not block",
         [](SceneObject&, SceneObject& high, Canvas&, Canvas&) {
             high.GetComponent<Image>()->SetRaycastTarget(false);
         },
         "low"},
        {"disabled image",
         [](SceneObject&, SceneObject& high, Canvas&, Canvas&) {
             high.GetComponent<Image>()->SetEnabled(false);
         },
         "low"},
        {"inactive object",
         [](SceneObject&, SceneObject& high, Canvas&, Canvas&) { high.SetActive(false); }, "low"},
        {"disabled canvas",
         [](SceneObject&, SceneObject&, Canvas&, Canvas& highCanvas) {
             highCanvas.SetEnabled(false);
         },
         "low"},
        {"nothing without a canvas",
         [](SceneObject& low, SceneObject& high, Canvas& lowCanvas, Canvas& highCanvas) {
             lowCanvas.object().engine().DestroyImmediate(lowCanvas);
             highCanvas.object().engine().DestroyImmediate(highCanvas);
             (void)low;
             (void)high;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The high canvas comes first in the hierarchy but has the higher sorting order.
        Canvas& highCanvas = MakeCanvas("highCanvas", 5);
        Canvas& lowCanvas = MakeCanvas("lowCanvas", 0);
        SceneObject& high = MakeButton("high", highCanvas.object(), {0, 0}).object();
        SceneObject& low = MakeButton("low", lowCanvas.object(), {0, 0}).object();
        // Taken before the arrangement runs, because one case destroys the canvas components; the
        // canvas references can't be used after that, while the objects live on until the clean-up
        // below.
        SceneObject& highRoot = highCanvas.object();
        SceneObject& lowRoot = lowCanvas.object();
        c.arrange(low, high, lowCanvas, highCanvas);
        SceneObject* hit = events.Raycast({270, 480});
        EXPECT_EQ(hit ? hit->name : std::string(), c.expected);
        // Both trees go at once, so the next case's ray can't hit leftovers lying at the same
        // point.
        engine.DestroyImmediate(highRoot);
        engine.DestroyImmediate(lowRoot);
    }
}

TEST_F(UITest, LaterSiblingsAndChildrenLieAboveAndEventsBubbleToTheHandler) {
    Canvas& canvas = MakeCanvas("canvas");
    Probe& first = MakeButton("first", canvas.object(), {0, 0});
    Probe& second = MakeButton("second", canvas.object(), {0, 0});
    // A label child of the second button that takes hits but has no handler of its own.
    auto& label =
        MakeRect("label", second.object(), {0, 0}, {100, 100}).object().AddComponent<TextLabel>();
    label.SetRaycastTarget(true);
    // Lists front to back: a child lies above its parent, and a later sibling above an earlier
    // one.
    EXPECT_EQ(events.RaycastAll({270, 480}),
              (std::vector<SceneObject*>{&label.object(), &second.object(), &first.object()}));
    Tap({270, 480});
    EXPECT_EQ(journal,
              (Journal{"second.enter", "second.down", "second.up", "second.click", "second.exit"}));
}

TEST_F(UITest, HitsFollowSiblingOrderParentsAndGraphicsChangedAfterTheFirstRay) {
    Canvas& canvas = MakeCanvas("canvas");
    Probe& first = MakeButton("first", canvas.object(), {0, 0});
    Probe& second = MakeButton("second", canvas.object(), {0, 0});
    // Casts a fresh ray each time without stepping a frame, so every change below must take effect
    // on the very next ray. A hit order kept from an earlier ray and not renewed would show up
    // here.
    auto top = [&] {
        SceneObject* hit = events.Raycast({270, 480});
        return hit ? hit->name : std::string();
    };
    EXPECT_EQ(top(), "second");
    // Index 1 puts first behind second in the sibling list, and being later means lying on top.
    first.transform().SetSiblingIndex(1);
    EXPECT_EQ(top(), "first");
    second.transform().SetParent(&first.transform());
    EXPECT_EQ(top(), "second");
    second.object().GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(top(), "first");
    // A rect that gets its graphic later, last in the hierarchy.
    RectTransform& late = MakeRect("late", canvas.object(), {0, 0}, {200, 200});
    // A rect alone can't be hit, although it is already the last sibling; only adding the image
    // brings it to the top.
    EXPECT_EQ(top(), "first");
    late.object().AddComponent<Image>();
    EXPECT_EQ(top(), "late");
    engine.DestroyImmediate(late.object());
    EXPECT_EQ(top(), "first");
}

TEST_F(UITest, MasksOnTheWayUpHideAnElementFromHitsOutsideThem) {
    // canvas / [backdrop (full screen), outer (mask, 300 x 300 units) / inner (mask, 100 x 600
    // units) / button (600 x 600 units)]. In pixels: outer 195..345 by 405..555, inner 245..295
    // by 330..630, button 120..420 by 330..630.
    Canvas& canvas = MakeCanvas("canvas");
    // Fills the screen so that a masked button shows up as a hit on something else behind it and
    // not just as no hit.
    MakeButton("backdrop", canvas.object(), {0, 0}, {1080, 1920});
    RectTransform& outer = MakeRect("outer", canvas.object(), {0, 0}, {300, 300});
    outer.object().AddComponent<RectMask>();
    RectTransform& inner = MakeRect("inner", outer.object(), {0, 0}, {100, 600});
    MakeButton("button", inner.object(), {0, 0}, {600, 600});
    auto top = [&](Vector2 p) {
        SceneObject* hit = events.Raycast(p);
        return hit ? hit->name : std::string();
    };
    EXPECT_EQ(top({270, 480}), "button");
    // The inner mask comes after the first ray.
    RectMask& innerMask = inner.object().AddComponent<RectMask>();

    // The button covers all four points, so only the masks decide. The point (220, 480) is within
    // the outer mask's 195..345 but left of the inner one's 245..295, so it reaches the button
    // only once the inner mask is off.
    struct Case {
        const char* name;
        Vector2 point;
        const char* bothMasks;      // the hit with both masks enabled
        const char* outerMaskOnly;  // and with the inner one disabled
    };
    const Case cases[] = {
        {"inside both", {270, 480}, "button", "button"},
        {"inside the outer only", {220, 480}, "backdrop", "button"},
        {"inside the inner only", {270, 380}, "backdrop", "backdrop"},
        {"inside neither", {150, 350}, "backdrop", "backdrop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        innerMask.SetEnabled(true);
        EXPECT_EQ(top(c.point), c.bothMasks);
        innerMask.SetEnabled(false);
        EXPECT_EQ(top(c.point), c.outerMaskOnly);
    }

    // A mask without a rectangle of its own hides everything below it.
    innerMask.SetEnabled(true);
    // Without the inner rect the button is laid out against the outer one and still covers the
    // centre, so a miss there is the mask's doing and not a change of layout.
    engine.DestroyImmediate(*inner.object().GetComponent<RectTransform>());
    EXPECT_EQ(top({270, 480}), "backdrop");
}

// The usual set-up adds the event system before any element; here the elements come first.
using UIBeforeEventSystem = EngineTest;

// Uses the bare engine fixture, since UITest would already have added the event system as a member
// before the test body runs. Elements that exist by then must be found too, not only those created
// later.
TEST_F(UIBeforeEventSystem, ElementsMadeBeforeTheEventSystemTakeHits) {
    auto& canvas = Create("canvas").AddComponent<Canvas>();
    auto& rect = Create("button", &canvas.transform()).AddComponent<RectTransform>();
    rect.SetSizeDelta({200, 200});
    rect.object().AddComponent<Image>();
    InputState& input = engine.AddSystem<InputState>();
    UIEventSystem& events = engine.AddSystem<UIEventSystem>(engine, input);
    EXPECT_EQ(events.Raycast({270, 480}), &rect.object());
}

TEST_F(UITest, EachKindOfEventFindsItsOwnNearestHandler) {
    Canvas& canvas = MakeCanvas("canvas");
    Probe& panel = MakeButton("panel", canvas.object(), {0, 0}, {600, 600});
    RectTransform& child = MakeRect("child", panel.object(), {0, 0}, {200, 200});
    child.object().AddComponent<Image>();
    child.object().AddComponent<ClickOnly>(journal);
    Tap({270, 480});
    // The child handles clicks only; presses and hover go on up to the panel.
    EXPECT_EQ(journal,
              (Journal{"panel.enter", "panel.down", "panel.up", "child.click", "panel.exit"}));
}

// --- Press, drag, release ---

TEST_F(UITest, PressDragReleaseClicksOnlyWhenReleasedOverThePressedElement) {
    // In each case the list of expected events ends with nothing hovered and nothing pressed,
    // which lets the cases share the same two buttons.
    struct Case {
        const char* name;
        std::vector<Vector2>
            path;  // press at the first point, move through the rest, release at the last
        Journal expected;
    };
    // Canvas units are half pixels: "left" spans x 45..145 px, "right" 395..495 px, both at y
    // 430..530.
    const Vector2 left{95, 480}, leftEdge{140, 480}, right{445, 480}, empty{270, 100};
    const Case cases[] = {
        {"released where pressed",
         {left, leftEdge, leftEdge},
         {"left.enter", "left.down", "left.drag", "left.up", "left.click", "left.exit"}},
        {"dragged off onto another element",
         {left, right, right},
         {"left.enter", "left.down", "left.exit", "right.enter", "left.drag", "left.up",
          "right.exit"}},
        {"dragged off and back",
         {left, empty, left, left},
         {"left.enter", "left.down", "left.exit", "left.drag", "left.enter", "left.drag", "left.up",
          "left.click", "left.exit"}},
        {"pressed on nothing and dragged over an element",
         {empty, left, left},
         {"left.enter", "left.exit"}},
    };
    Canvas& canvas = MakeCanvas("canvas");
    MakeButton("left", canvas.object(), {-350, 0});
    MakeButton("right", canvas.object(), {350, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Press(c.path.front());
        // Stops before the last point, which is left for the release. Four points therefore make
        // one press, two drags and one release.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) Drag(c.path[i]);
        Release(c.path.back());
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(events.pressedObject(), nullptr);
    }
}

TEST_F(UITest, EventDataCarriesPositionsAndDeltas) {
    Canvas& canvas = MakeCanvas("canvas");
    Probe& button = MakeButton("button", canvas.object(), {0, 0}, {400, 400});
    Press({250, 470});
    EXPECT_EQ(button.last.pressPosition, Vector2(250, 470));
    EXPECT_FALSE(button.last.dragging);
    EXPECT_EQ(events.pressedObject(), &button.object());
    Drag({260, 480});
    EXPECT_EQ(button.last.position, Vector2(260, 480));
    // The delta is the movement since the previous position, (260, 480) - (250, 470), while
    // pressPosition keeps the starting point for the whole gesture.
    EXPECT_EQ(button.last.delta, Vector2(10, 10));
    EXPECT_EQ(button.last.pressPosition, Vector2(250, 470));
    EXPECT_TRUE(button.last.dragging);
    EXPECT_EQ(button.last.pointerId, 1);
    Step();  // holding still sends no drag
    EXPECT_EQ(journal.back(), "button.drag");
    Release({260, 480});
    // A lifted finger no longer hovers, so the exit follows the up and click of the same release.
    EXPECT_EQ(journal.back(), "button.exit");
}

TEST_F(UITest, TapQueuedInOneFrameStillPressesThenReleases) {
    Canvas& canvas = MakeCanvas("canvas");
    MakeButton("button", canvas.object(), {0, 0});
    input.Tap(1, {270, 480});
    Step();
    // Both halves of the tap are already queued, yet the first frame delivers only the press; the
    // release waits for the next frame, so the element is seen as pressed for one frame.
    EXPECT_EQ(journal, (Journal{"button.enter", "button.down"}));
    Step();
    EXPECT_EQ(journal,
              (Journal{"button.enter", "button.down", "button.up", "button.click", "button.exit"}));
}

TEST_F(UITest, CancelledTouchReleasesWithoutAClick) {
    Canvas& canvas = MakeCanvas("canvas");
    MakeButton("button", canvas.object(), {0, 0});
    Press({270, 480});
    input.PointerCancel(1);
    Step();
    // The up is still sent, so a handler can undo its pressed state, but the click is withheld
    // even though the finger never left the button.
    EXPECT_EQ(journal, (Journal{"button.enter", "button.down", "button.up", "button.exit"}));
}

TEST_F(UITest, MouseHoversInAndOutAndStaysAfterAClick) {
    Canvas& canvas = MakeCanvas("canvas");
    MakeButton("button", canvas.object(), {0, 0});
    input.MouseMove({270, 480});
    Step();
    input.MouseDown({270, 480});
    input.MouseUp({270, 480});
    Step(2);
    // No exit at the end, unlike with a finger: the mouse is still over the button after its
    // release.
    EXPECT_EQ(journal, (Journal{"button.enter", "button.down", "button.up", "button.click"}));
    EXPECT_TRUE(events.IsPointerOverUI());
    input.MouseMove({10, 10});
    Step();
    EXPECT_EQ(journal.back(), "button.exit");
    EXPECT_FALSE(events.IsPointerOverUI());
}

TEST_F(UITest, PointerIsOverUIOnlyWhilePressedOverAnElement) {
    Canvas& canvas = MakeCanvas("canvas");
    MakeButton("button", canvas.object(), {0, 0});
    EXPECT_FALSE(events.IsPointerOverUI());
    Press({270, 480});
    EXPECT_TRUE(events.IsPointerOverUI());
    // The finger is still down but over nothing, so being pressed is not enough; the current
    // position counts too.
    Drag({10, 10});
    EXPECT_FALSE(events.IsPointerOverUI());
    Drag({270, 480});
    Release({270, 480});
    Step();
    EXPECT_FALSE(events.IsPointerOverUI());  // the finger is gone
}

// --- Handlers that misbehave ---

namespace {
// Throws from inside the dispatch, to show that the event system contains the error.
struct FailingHandler : Component, IPointerDownHandler {
    void OnPointerDown(const PointerEventData&) override { throw NullReferenceError("no target"); }
};
// Closes (destroys) the panel it sits on when clicked.
struct CloseButton : Component, IPointerClickHandler {
    // Asks for the destruction from within the click dispatch, so the event system is still busy
    // with objects of this panel when it happens.
    void OnPointerClick(const PointerEventData&) override { engine().Destroy(object().parent()); }
};
}  // namespace

TEST_F(UITest, HandlerFailureIsLoggedAndOtherHandlersStillRun) {
    Canvas& canvas = MakeCanvas("canvas");
    Probe& button = MakeButton("button", canvas.object(), {0, 0});
    button.object().AddComponent<FailingHandler>();
    // Added after the failing handler, so its entry proves that the dispatch went on past the
    // exception.
    button.object().AddComponent<Probe>(journal);
    LogCapture capture;
    Tap({270, 480});
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "button.down"), 2);
    // One failure gives one error line, which names the handler method, the component type, the
    // object and the exception's text.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "OnPointerDown"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "FailingHandler on 'button'): no target"));
}

TEST_F(UITest, HoveredElementsDestroyedByAClickAreDroppedQuietly) {
    Canvas& canvas = MakeCanvas("canvas");
    Probe& panel = MakeButton("panel", canvas.object(), {0, 0}, {600, 600});
    RectTransform& close = MakeRect("close", panel.object(), {0, 0}, {100, 100});
    close.object().AddComponent<Image>();
    close.object().AddComponent<CloseButton>();
    // Sits after CloseButton on the same object, so its click entry shows that handlers still run
    // after the destruction was requested.
    close.object().AddComponent<Probe>(journal);
    input.MouseMove({270, 480});
    input.MouseDown({270, 480});
    input.MouseUp({270, 480});
    Step(2);
    // Hover enters run from the panel down to the close button, both of which have a handler,
    // while the press goes only to the nearest one. No exits follow, because the hovered objects
    // are gone.
    EXPECT_EQ(journal,
              (Journal{"panel.enter", "close.enter", "close.down", "close.up", "close.click"}));
    // The mouse still hovers where the panel was; moving on finds nothing to exit.
    input.MouseMove({10, 10});
    Step();
    input.MouseMove({270, 480});
    Step();
    EXPECT_EQ(journal.size(), 5u);
    EXPECT_EQ(canvas.object().transform().childCount(), 0);
}

TEST_F(UITest, AssignNumberWritesDecimalDigitsInTheLabelsOwnRoom) {
    auto& label = Create("Count").AddComponent<TextLabel>();
    // Room for the longest value: the minimum of long long has 19 digits and a sign, 20 characters
    // in all. That minimum is also the one value whose negation overflows, so the digits can't be
    // had by simply flipping the sign.
    label.ReserveText(20);
    struct Case {
        long long number;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{-7, "-7"}, Case{1234567, "1234567"},
                          Case{std::numeric_limits<long long>::max(), "9223372036854775807"},
                          Case{std::numeric_limits<long long>::min(), "-9223372036854775808"}}) {
        label.AssignNumber(c.number);
        EXPECT_EQ(label.text(), c.text);
    }
    // Comes after the text checks, so those have run even where allocations can't be counted.
    if (!testing_support::HeapWatch::Available()) GTEST_SKIP() << "no allocation hooks here";
    // Writes the longest value again and expects no allocation at all, since the reserved room
    // already holds its 20 characters.
    EXPECT_EQ(testing_support::HeapWatch::Count(
                  [&] { label.AssignNumber(std::numeric_limits<long long>::min()); }),
              0u);
}
