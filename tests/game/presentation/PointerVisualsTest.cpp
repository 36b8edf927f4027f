// The pointer visuals: the hand on the finger, the cursor, and the trail drawn behind a pressed
// finger: its length limit, its head in front of the camera, its colours while pressed and their
// fade once released.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/LineDrawing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/DataBankFixture.h"
#include "game/presentation/PointerVisuals.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Drives the pointer visuals through a real input system, one frame at a time. Press, MoveTo and
// Release queue an event for the same pointer id, 1, so a sequence of them reads as one finger,
// and each then steps a frame so that the checks after it see the event handled. Tests wire their
// components inside a creation scope, then press, move and release in that order.
class PointerVisualsTest : public testing_support::DataBankTest {
protected:
    engine::InputState& input = engine.AddSystem<engine::InputState>();

    void Press(Vector2 p) {
        input.PointerDown(1, p);
        Step();
    }
    void MoveTo(Vector2 p) {
        input.PointerMove(1, p);
        Step();
    }
    void Release(Vector2 p) {
        input.PointerUp(1, p);
        Step();
    }
};

TEST_F(PointerVisualsTest, TheTrailNeverHoldsMoreThanItsLimit) {
    struct Case {
        bool limit;
        int maxPositions;
        size_t kept;
    };
    // Thirty moves plus the start make 31 points. The second case keeps them all because its limit
    // is off, although maxPositions is still 10.
    for (const Case& c : {Case{true, 10, 10}, Case{false, 10, 31}, Case{true, 3, 3}}) {
        SCOPED_TRACE(c.maxPositions);
        engine::SceneObject& root = Create("Trail");
        engine::SceneObject& head = Create("Head", &root.transform());
        engine::LineDrawing* made = nullptr;
        game::LocalTrail* trailMade = nullptr;
        {
            // The fields are assigned before the scope closes, so the components are wired by the
            // time the first frame runs.
            engine::Engine::CreationScope scope(engine);
            made = &root.AddComponent<engine::LineDrawing>();
            trailMade = &root.AddComponent<game::LocalTrail>();
            trailMade->objToFollow = &head;
            trailMade->limitTrailLength = c.limit;
            trailMade->maxPositions = c.maxPositions;
            trailMade->emitting = true;
        }
        engine::LineDrawing& line = *made;
        game::LocalTrail& trail = *trailMade;
        Step();
        // Points are in the line's own space. The head is a child of the line's object, so its
        // local positions can be compared with the points directly.
        EXPECT_FALSE(line.useWorldSpace);
        ASSERT_EQ(line.pointCount(), 1u) << "the start, at the followed object";
        for (int i = 1; i <= 30; ++i) {
            head.transform().SetLocalPosition({0.2f * static_cast<float>(i), 0, 0});
            Step();
            // Checked after every move, so a trail that outgrew its limit and was trimmed later
            // would fail too.
            ASSERT_LE(line.pointCount(), c.kept);
        }
        EXPECT_EQ(line.pointCount(), c.kept);
        EXPECT_EQ(line.points().back(), (Vector3{6, 0, 0})) << "the newest are kept, in order";
        EXPECT_EQ(trail.lastPosition(), (Vector3{6, 0, 0}));
        // The smallest kept count is 3, so the index is valid. With 10 kept this compares points 8
        // and 9.
        EXPECT_LT(line.points()[c.kept - 2].x, line.points().back().x);
        // Closer than distIncrement to the last point: no new point.
        head.transform().SetLocalPosition({6.05f, 0, 0});
        Step();
        EXPECT_EQ(line.points().back(), (Vector3{6, 0, 0}));
        // Removes the head along with its parent, so the next case starts from fresh objects.
        engine.DestroyImmediate(root);
    }
}

TEST_F(PointerVisualsTest, TheTrailFollowsThePressedFingerAndFadesWhenReleased) {
    engine::SceneObject& eye = Create("Camera");
    // The controller below is given no camera, so the scene marks this one as the main camera.
    eye.tag = engine::Camera::MainCameraTag;
    const auto& camera = eye.AddComponent<engine::Camera>();
    const engine::ColorGradient swipe{Color::white(), Color{1, 1, 1, 0.5f}};
    // Start alpha runs from 1 to 0, end red from 1 to 0 and end alpha from 0.5 to 0, so the
    // halfway checks can tell the channels apart.
    const engine::ColorGradient fade{Color{1, 1, 1, 0}, Color{0, 0, 0, 0}};
    engine::LineDrawing* line = nullptr;
    game::LocalTrail* trail = nullptr;
    engine::SceneObject* head = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& root = Create("Pointer");
        head = &Create("Head", &root.transform());
        engine::SceneObject& trailObject = Create("Trail", &root.transform());
        line = &trailObject.AddComponent<engine::LineDrawing>();
        trail = &trailObject.AddComponent<game::LocalTrail>();
        trail->objToFollow = head;
        trail->emitting = true;
        auto& controller = root.AddComponent<game::MouseTrailController>();
        controller.localTrail = trail;
        controller.objectToMove = head;
        controller.distFromCam = 4;
        controller.swipeColor = swipe;
        controller.fadeColor = fade;
        // Red appears in neither gradient, so finding the swipe colours later proves that the
        // press set them.
        line->startColor = line->endColor = Color::red();
    }
    EXPECT_FALSE(trail->emitting) << "stopped at creation";
    Step(3);
    EXPECT_EQ(line->pointCount(), 1u);

    const Vector2 centre{270, 480};
    Press(centre);
    EXPECT_TRUE(trail->emitting);
    EXPECT_EQ(line->colorGradient(), swipe);
    // The third component is distFromCam: the head sits on the finger's ray, 4 in front of the
    // camera.
    EXPECT_VEC_NEAR(head->transform().position(), camera.ScreenToWorldPoint({270, 480, 4}), 1e-4f);
    // Five moves of 40 end at x = 270 + 200 = 470.
    for (int i = 1; i <= 5; ++i) MoveTo(centre + Vector2{40.0f * static_cast<float>(i), 0});
    EXPECT_VEC_NEAR(head->transform().position(), camera.ScreenToWorldPoint({470, 480, 4}), 1e-4f);
    EXPECT_GE(line->pointCount(), 4u) << "the finger's path";

    Release(centre + Vector2{200, 0});
    EXPECT_FALSE(trail->emitting);
    const size_t points = line->pointCount();
    Step(7);  // 7/15 of 0.25 s from the frame after the release, eased out-quad
    // Out-quad leaves (1 - t) squared of the way to go. At t = 7/15 that is (8/15) squared, about
    // 0.284, so the end alpha, which starts at 0.5, is at about 0.142.
    const float left = (8.0f / 15) * (8.0f / 15);
    EXPECT_NEAR(line->startColor.a, left, 0.001f);
    EXPECT_NEAR(line->endColor.r, left, 0.001f);
    EXPECT_NEAR(line->endColor.a, 0.5f * left, 0.001f);
    // Seven and nine frames make 16, one past the 15 the fade lasts.
    Step(9);
    EXPECT_EQ(line->colorGradient(), fade);
    EXPECT_EQ(line->pointCount(), points) << "released, the trail keeps its path";

    // A new press stops a running fade and starts over in the swipe colours.
    Press(centre);
    Step(3);
    Release(centre);
    // Leaves the second fade only partly run when the next press comes.
    Step(2);
    Press(centre);
    // Longer than the whole 15-frame fade, so one left running would have replaced the swipe
    // colours by now.
    Step(20);
    EXPECT_EQ(line->colorGradient(), swipe);
    EXPECT_LE(line->pointCount(), 1u) << "cleared at the press";
}

TEST_F(PointerVisualsTest, TheHandFollowsTheFingerClosedWhilePressed) {
    engine::SceneObject& canvas = Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    game::HandUI* hand = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    engine::RectTransform* cursor = nullptr;
    {
        engine::Engine::CreationScope creation(engine);
        engine::SceneObject& o = Create("Hand", &canvas.transform());
        rect = &o.AddComponent<engine::RectTransform>();
        image = &o.AddComponent<engine::Image>();
        hand = &o.AddComponent<game::HandUI>();
        hand->openedHand = "hand_open";
        hand->closedHand = "hand_closed";
        hand->offSet = {10, -20, 0};
        // The cursor has no parent and no offset, so its anchored position is expected to equal
        // the pointer's own coordinates.
        engine::SceneObject& c = Create("Cursor");
        cursor = &c.AddComponent<engine::RectTransform>();
        c.AddComponent<game::CursorFollow>().rt = cursor;
    }
    EXPECT_EQ(image->sprite(), "hand_open");
    Press({100, 200});
    EXPECT_EQ(image->sprite(), "hand_closed");
    // The offset (10, -20) is added to the finger: (100, 200) gives (110, 180). Depth is set to
    // zero because only the screen position matters here.
    EXPECT_VEC_NEAR(Vector3(rect->position().x, rect->position().y, 0), (Vector3{110, 180, 0}),
                    1e-3f);
    EXPECT_EQ(cursor->anchoredPosition(), (Vector2{100, 200}));
    MoveTo({300, 400});
    EXPECT_EQ(image->sprite(), "hand_closed");
    EXPECT_VEC_NEAR(Vector3(rect->position().x, rect->position().y, 0), (Vector3{310, 380, 0}),
                    1e-3f);
    Release({300, 400});
    EXPECT_EQ(image->sprite(), "hand_open");
}

}  // namespace
