// Headless render tests: small scenes built in code, rendered offscreen, and sampled where what
// must be seen should be.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "app/render/FrameImage.h"
#include "app/render/FrameProbe.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SharedGlContext.h"
#include "engine/core/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

using testing_support::Describe;
using testing_support::Near;

// Renders scenes through the shared SceneRenderer into a target of the fixture's own and reads the
// pixels back to judge them. A test builds its scene with the Add helpers, calls Step so that the
// engine takes it in, then Render, and samples the image at fixed pixels or where the camera
// projects a world point. SetScreen keeps the engine's screen and the target at one size, which is
// what makes projected points valid pixel positions. The screen size is global state, so TearDown
// puts it back. Without an OpenGL context the tests skip.
class RenderTest : public testing_support::EngineTest {
protected:
    // Half of the 540 x 960 canvas reference in both directions, so one pixel is two canvas units:
    // a 300-unit panel covers 150 pixels. The pixel offsets in the UI tests rest on this ratio.
    static constexpr int kWidth = 270, kHeight = 480;

    void SetUp() override {
        std::string error;
        if (!testing_support::SharedSceneRenderer(&error))
            GTEST_SKIP() << "no headless OpenGL ES 3.0 context: " << error;
        SetScreen(kWidth, kHeight);
    }
    // Runs after a skipped SetUp as well, so it must not count on target_ being there. The size it
    // restores is the one other tests in the same process start from.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::SetSize(540, 960);
    }
    // Changes the screen and the target together; if only one changed, points from
    // WorldToScreenPoint would no longer match pixels of the image. The target is made on the
    // first call, which SetUp reaches only once it has a context, and later calls resize that same
    // target.
    void SetScreen(int w, int h) {
        engine::Screen::SetSize(w, h);
        if (!target_) target_ = std::make_unique<app::RenderTarget>(w, h);
        target_->Resize(w, h);
    }
    // Draws the scene as it stands, without advancing the engine. A test can therefore change a
    // label or disable a component and call this again to see that change alone, with no time
    // passed in between.
    app::FrameImage Render() {
        target_->Bind();
        testing_support::SharedSceneRenderer()->Render(engine);
        return target_->Read();
    }

    // A camera at z = -10 looking along +z at the origin.
    engine::Camera& AddCamera() {
        auto& o = Create("Camera");
        o.tag = engine::Camera::MainCameraTag;
        o.transform().SetPosition({0, 0, -10});
        return o.AddComponent<engine::Camera>();
    }
    engine::MeshRenderer& AddMesh(const std::string& name, engine::PrimitiveType shape, Vector3 at,
                                  Color color, Vector3 scale = Vector3::one()) {
        auto& o = Create(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(scale);
        auto& r = o.AddComponent<engine::MeshRenderer>(shape);
        r.material().SetColor(color);
        return r;
    }
    // A camera above and behind the origin looking down at a grey floor `size` across whose top
    // is at y = 0.
    engine::Camera& LookDownAtFloor(float size) {
        // From 8 up and 8 back, a 45 degree pitch points the view straight at the origin, so the
        // origin lands in the middle of the frame.
        auto& camera = AddCamera();
        camera.transform().SetPosition({0, 8, -8});
        camera.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
        AddMesh("Floor", engine::PrimitiveType::Cube, {0, -0.5f, 0}, Color{0.6f, 0.6f, 0.6f},
                {size, 1, size});
        return camera;
    }
    engine::SceneObject& AddCanvas(const std::string& name, int sortingOrder = 0) {
        auto& o = Create(name);
        o.AddComponent<engine::RectTransform>();
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        canvas.referenceResolution = {540, 960};
        return o;
    }
    // A UI element under `parent`, anchored at `anchor` with its size in canvas units.
    engine::RectTransform& AddElement(engine::SceneObject& parent, const std::string& name,
                                      Vector2 anchor, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        auto& o = Create(name, &parent.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        // Both anchors are the same point, so the parent's size adds nothing and the size delta is
        // the element's whole size. With anchors apart it would be added to the stretch between
        // them.
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        return rt;
    }
    engine::Image& AddPanel(engine::SceneObject& canvas, const std::string& name, Color color,
                            Vector2 size = {200, 200}) {
        auto& rt = AddElement(canvas, name, {0.5f, 0.5f}, size);
        auto& image = rt.object().AddComponent<engine::Image>();
        image.SetColor(color);
        return image;
    }
    // Pixels of roughly this colour inside a screen rectangle (y from the bottom).
    static int CountNear(const app::FrameImage& img, Color c, int x0, int y0, int x1, int y1,
                         int tolerance = 50) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(img.AtScreen(x, y), c, tolerance) ? 1 : 0;
        return n;
    }
    // Takes the result of WorldToScreenPoint as it is; the depth in z is ignored, so the caller
    // must know the point is in front of the camera.
    static app::Rgba At(const app::FrameImage& img, Vector3 screen) {
        return img.AtScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // Null until the first SetScreen, and for the whole test when SetUp skips.
    std::unique_ptr<app::RenderTarget> target_;
};

TEST_F(RenderTest, LitBoxesSitWhereTheCameraProjectsThem) {
    auto& camera = AddCamera();
    AddMesh("Red", engine::PrimitiveType::Cube, {-2, 0, 0}, Color::red(), {1.5f, 1.5f, 1.5f});
    AddMesh("Green", engine::PrimitiveType::Cube, {2, 0, 0}, Color::green(), {1.5f, 1.5f, 1.5f});
    Step();
    const app::FrameImage img = Render();

    // The centre of a cube is hidden inside it, but its pixel still falls on the front face: the
    // line from the camera to x = -2 crosses that face, at z = -0.75, at x = -1.85, well within
    // -2.75 to -1.25.
    const Vector3 red = camera.WorldToScreenPoint({-2, 0, 0}),
                  green = camera.WorldToScreenPoint({2, 0, 0});
    ASSERT_LT(red.x, green.x);
    const app::Rgba r = At(img, red), g = At(img, green);
    // Shaded, so not pure: the hue is what must hold.
    EXPECT_GT(r.r, 120) << Describe(r);
    EXPECT_LT(r.g, r.r / 2) << Describe(r);
    EXPECT_GT(g.g, 120) << Describe(g);
    EXPECT_LT(g.r, g.g / 2) << Describe(g);
    // Between and above them is sky: bluish, not black, opaque.
    const app::Rgba sky = img.AtScreen(kWidth / 2, kHeight - 5);
    EXPECT_GT(sky.b, sky.r) << Describe(sky);
    EXPECT_GT(sky.b, 150) << Describe(sky);
    EXPECT_EQ(sky.a, 255);
}

TEST_F(RenderTest, WorldLabelShowsItsTextFacingTheCamera) {
    auto& camera = AddCamera();
    auto& o = Create("Tag");
    auto& label = o.AddComponent<engine::TextLabel>();
    label.SetText("888");
    label.SetFontSize(20);  // two world units tall
    label.SetColor(Color::yellow());
    Step();
    const Vector3 at = camera.WorldToScreenPoint({0, 0, 0});
    const int x = int(at.x), y = int(at.y);
    // Renders afresh on every call, so each count below reflects the label's state at that moment.
    auto yellowAround = [&] {
        return CountNear(Render(), Color::yellow(), x - 60, y - 40, x + 60, y + 40);
    };
    EXPECT_GT(yellowAround(), 150);
    // The same label without text, or turned away by disabling it, draws nothing.
    label.SetText("");
    EXPECT_EQ(yellowAround(), 0);
    // The text is put back first, so that the next zero can only come from the disabled component.
    label.SetText("888");
    label.SetEnabled(false);
    EXPECT_EQ(yellowAround(), 0);
}

TEST_F(RenderTest, UiDrawsOverTheWorld) {
    AddCamera();
    AddMesh("Wall", engine::PrimitiveType::Cube, {0, 0, 0}, Color::red(), {30, 30, 1});
    auto& canvas = AddCanvas("HUD");
    AddPanel(canvas, "Panel", Color::blue(), {300, 300});
    // Anchored at a fifth of the height, pixel row 96, the text stays clear of the panel, which
    // covers rows 165 to 315.
    auto& text = AddElement(canvas, "Text", {0.5f, 0.2f}, {500, 100});
    auto& label = text.object().AddComponent<engine::TextLabel>();
    label.SetText("WWWW");
    label.SetFontSize(60);
    Step();
    const app::FrameImage img = Render();
    EXPECT_TRUE(Near(img.AtScreen(kWidth / 2, kHeight / 2), Color::blue()))
        << Describe(img.AtScreen(kWidth / 2, kHeight / 2));
    // Beside the panel, the wall shows (lit red).
    const app::Rgba wall = img.AtScreen(10, kHeight / 2);
    EXPECT_GT(wall.r, 100) << Describe(wall);
    EXPECT_LT(wall.b, 60) << Describe(wall);
    // The label sits at a fifth of the height, in white over the red wall.
    EXPECT_GT(CountNear(img, Color::white(), 0, kHeight / 5 - 30, kWidth, kHeight / 5 + 30), 100);
}

TEST_F(RenderTest, CanvasGroupAlphaFadesEverythingUnderIt) {
    AddCamera();
    auto& canvas = AddCanvas("HUD");
    auto& group = canvas.AddComponent<engine::CanvasGroup>();
    auto& panel = AddPanel(canvas, "Panel", Color::green(), {300, 300});
    // Hidden for the first render, to read the background the fade is compared with. The sky's
    // colour isn't written into the test, so it can change without breaking it.
    panel.object().SetActive(false);
    Step();
    const app::Rgba behind = Render().AtScreen(kWidth / 2, kHeight / 2);
    const Color sky{behind.r / 255.0f, behind.g / 255.0f, behind.b / 255.0f};
    panel.object().SetActive(true);
    for (float alpha : {1.0f, 0.5f, 0.0f}) {
        group.SetAlpha(alpha);
        Step();
        const app::Rgba centre = Render().AtScreen(kWidth / 2, kHeight / 2);
        // Alpha 1 must give the panel's green, 0 the background untouched, and 0.5 a colour midway
        // in each channel. The tolerance is tighter than the usual 40 so that a wrong blend shows.
        EXPECT_TRUE(Near(centre, Color::Lerp(sky, Color::green(), alpha), 12))
            << "alpha " << alpha << ": " << Describe(centre);
    }
}

TEST_F(RenderTest, CanvasesStackBySortingOrderNotCreationOrder) {
    struct Case {
        int firstOrder, secondOrder;
        Color top;
    };
    // Blue is created second each time. The middle case is the one creation order alone would get
    // wrong; with equal orders the later canvas is on top.
    for (const Case& c :
         {Case{0, 1, Color::blue()}, Case{1, 0, Color::red()}, Case{0, 0, Color::blue()}}) {
        auto& first = AddCanvas("First", c.firstOrder);
        AddPanel(first, "Red", Color::red());
        auto& second = AddCanvas("Second", c.secondOrder);
        AddPanel(second, "Blue", Color::blue());
        Step();
        const app::Rgba centre = Render().AtScreen(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(Near(centre, c.top))
            << c.firstOrder << " vs " << c.secondOrder << ": " << Describe(centre);
        // Both canvases go before the next case, or their panels would still lie in the same spot
        // and could cover the pair under test.
        engine.Destroy(first);
        engine.Destroy(second);
        Step();
    }
}

TEST_F(RenderTest, AnchoredUiFollowsAnyPortraitSize) {
    auto& canvas = AddCanvas("HUD");
    // Anchor and pivot are both the top right corner, so the square grows inwards from there and
    // touches the corner at any size. The sizes below differ in shape too: 360 x 800 is narrower
    // than 9 to 16.
    auto& corner = AddElement(canvas, "Corner", {1, 1}, {120, 120}, {1, 1});
    corner.object().AddComponent<engine::Image>().SetColor(Color::red());
    for (auto [w, h] : {std::pair{270, 480}, std::pair{360, 800}, std::pair{540, 960}}) {
        SetScreen(w, h);
        Step();
        const app::FrameImage img = Render();
        ASSERT_EQ(img.width(), w);
        EXPECT_TRUE(Near(img.AtScreen(w - 3, h - 3), Color::red())) << w << "x" << h;
        EXPECT_FALSE(Near(img.AtScreen(w / 2, h / 2), Color::red())) << w << "x" << h;
        EXPECT_FALSE(Near(img.AtScreen(3, h - 3), Color::red())) << w << "x" << h;
    }
}

TEST_F(RenderTest, FilledImageDrawsOnlyItsFilledPart) {
    auto& canvas = AddCanvas("HUD");
    auto& image = AddPanel(canvas, "Bar", Color::green(), {400, 100});
    image.type = engine::Image::Type::Filled;
    image.SetFillAmount(0.5f);
    Step();
    const app::FrameImage img = Render();
    // The bar is 200 pixels wide, from x = 35 to 235, and half filled it ends at 135. The samples
    // at 95 and 175 lie on either side of that end, both within the full bar.
    const int y = kHeight / 2, left = kWidth / 2 - 40, right = kWidth / 2 + 40;
    EXPECT_TRUE(Near(img.AtScreen(left, y), Color::green())) << Describe(img.AtScreen(left, y));
    EXPECT_FALSE(Near(img.AtScreen(right, y), Color::green())) << Describe(img.AtScreen(right, y));
}

TEST_F(RenderTest, MaskedUiDrawsOnlyInsideItsMask) {
    auto& canvas = AddCanvas("HUD");
    auto& viewport = AddElement(canvas, "Viewport", {0.5f, 0.5f}, {200, 200});
    viewport.object().AddComponent<engine::RectMask>();
    AddPanel(viewport.object(), "Row", Color::red(), {400, 100});
    Step();
    const app::FrameImage img = Render();
    // The viewport is 100 pixels wide on this screen, the row 200 pixels.
    const int y = kHeight / 2, inside = kWidth / 2 + 40, outside = kWidth / 2 + 70;
    EXPECT_TRUE(Near(img.AtScreen(inside, y), Color::red())) << Describe(img.AtScreen(inside, y));
    EXPECT_FALSE(Near(img.AtScreen(outside, y), Color::red()))
        << Describe(img.AtScreen(outside, y));
}

TEST_F(RenderTest, LinesParticlesAndSpritesAreDrawn) {
    auto& camera = AddCamera();
    auto& line = Create("Line").AddComponent<engine::LineDrawing>();
    line.SetPoints({{-5, 2, 0}, {5, 2, 0}});
    line.startColor = line.endColor = Color{1, 0, 1};
    line.startWidth = line.endWidth = 0.6f;

    auto& effect = Create("Sparks").AddComponent<engine::ParticleEffect>();
    effect.transform().SetPosition({0, -2, 0});
    // Only the three particles emitted by hand should exist. With no radius and no speed they stay
    // at the emitter, where the pixel is sampled.
    effect.playOnAwake = false;
    effect.shapeRadius = 0;
    effect.startSpeed = 0;
    effect.startSize = 1.5f;
    effect.startColor = Color{0, 1, 1};
    effect.Emit(3);

    // Two sprites in one place: the higher sorting order shows.
    for (auto [order, color] : {std::pair{2, Color::yellow()}, std::pair{1, Color::blue()}}) {
        auto& o = Create("Sprite");
        o.transform().SetPosition({3, -2, 0});
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        // The yellow sprite, order 2, is created before the blue one, order 1, so drawing in
        // creation order would leave blue on top and fail.
        s.sortingOrder = order;
        s.color = color;
        s.size = {1.5f, 1.5f};
    }
    Step();
    const app::FrameImage img = Render();
    EXPECT_TRUE(Near(At(img, camera.WorldToScreenPoint({0, 2, 0})), {1, 0, 1}));
    EXPECT_TRUE(Near(At(img, camera.WorldToScreenPoint({0, -2, 0})), {0, 1, 1}));
    EXPECT_TRUE(Near(At(img, camera.WorldToScreenPoint({3, -2, 0})), Color::yellow()));
}

TEST_F(RenderTest, SeeThroughMeshShowsWhatIsBehindIt) {
    auto& camera = AddCamera();
    AddMesh("Back", engine::PrimitiveType::Cube, {0, 0, 3}, Color::red(), {4, 4, 1});
    AddMesh("Glass", engine::PrimitiveType::Cube, {0, 0, 0}, Color{0, 0, 1, 0.5f}, {2, 2, 0.2f});
    Step();
    const app::Rgba p = At(Render(), camera.WorldToScreenPoint({0, 0, 0}));
    // Both colours must come through: a glass drawn opaque would hide the red, and one not drawn
    // at all would leave no blue.
    EXPECT_GT(p.r, 40) << Describe(p);
    EXPECT_GT(p.b, 40) << Describe(p);
}

TEST_F(RenderTest, BlobShadowDarkensTheGroundUnderItFadingToItsRimAndStaysUnderWhatStandsOnIt) {
    auto& camera = LookDownAtFloor(40);
    auto& shadow = Create("Runner").AddComponent<engine::BlobShadow>();
    shadow.radius = 2;
    shadow.softness = 0.5f;
    shadow.opacity = 0.5f;
    // The post's base reaches at most about 1.71 from the shadow's middle, inside the radius of 2,
    // so the shadow lies under all of it.
    AddMesh("Post", engine::PrimitiveType::Cube, {-1.5f, 0.5f, 0}, Color::red(), {0.4f, 1, 0.4f});
    Step();
    const app::FrameImage img = Render();
    EXPECT_EQ(testing_support::SharedSceneRenderer()->stats().shadows, 1);
    auto luma = [&](Vector3 at) {
        return testing_support::LumaAround(img, testing_support::PixelOf(camera, at), 1);
    };
    // Samples run along z from the middle of a disc of radius 2: 1.6 is still inside near the rim,
    // 2.3 just outside, and 4 is plain floor for comparison.
    const float ground = luma({0, 0, 4}), centre = luma({0, 0, 0}), fading = luma({0, 0, 1.6f}),
                past = luma({0, 0, 2.3f});
    // Opacity 0.5 leaves half the floor's brightness. For a floor of 150 the middle must lie
    // between 63 and 87.
    EXPECT_NEAR(centre, ground * 0.5f, ground * 0.08f) << "half dark in the middle";
    EXPECT_GT(fading, centre + 10) << "lighter towards the rim";
    EXPECT_LT(fading, ground - 10) << "still a shadow near the rim";
    EXPECT_NEAR(past, ground, 3) << "nothing past the rim";
    // The post stands inside the shadow: its face is drawn over it, not darkened.
    const Vector2 face = testing_support::PixelOf(camera, {-1.5f, 0.6f, -0.2f});
    const app::Rgba lit = testing_support::PixelAt(img, face);
    // The same frame without the shadow is the reference for the post's face. The tolerance of 2
    // per channel allows rounding but no visible darkening.
    shadow.SetEnabled(false);
    const app::Rgba alone = testing_support::PixelAt(Render(), face);
    EXPECT_FALSE(testing_support::Differ(lit, alone, 2))
        << Describe(lit) << " vs " << Describe(alone);
}

TEST_F(RenderTest, BlobShadowFollowsItsObjectAndSettings) {
    auto& camera = LookDownAtFloor(400);
    struct Case {
        const char* what;
        Vector3 at;
        // Distance from the object down to its ground: the object held at y = 3 with an offset of
        // 3 casts its disc at y = 0, on the floor.
        float groundOffset, opacity;
        bool enabled;
        bool drawn;  // a dark disc on the floor at (at.x, 0, at.z)
    };
    const Case cases[] = {
        {"on the floor", {2, 0, 1}, 0, 0.5f, true, true},
        {"held up, its ground given", {-2, 3, 1}, 3, 0.5f, true, true},
        {"no opacity", {2, 0, 1}, 0, 0, true, false},
        {"disabled", {2, 0, 1}, 0, 0.5f, false, false},
        {"behind the camera", {0, 0, -20}, 0, 0.5f, true, false},
        {"lost in the haze", {0, 0, 400}, 0, 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& o = Create("Runner");
        o.transform().SetPosition(c.at);
        auto& shadow = o.AddComponent<engine::BlobShadow>();
        shadow.radius = 1;
        shadow.groundOffset = c.groundOffset;
        shadow.opacity = c.opacity;
        shadow.SetEnabled(c.enabled);
        Step();
        const app::FrameImage img = Render();
        // The count covers the latest Render alone; a running total would fail the cases that
        // expect 0 after shadows were drawn earlier.
        EXPECT_EQ(testing_support::SharedSceneRenderer()->stats().shadows, c.drawn ? 1 : 0);
        const Vector3 ground{c.at.x, 0, c.at.z};
        // The floor is sampled only where it can be seen. The point at z = -20 is behind the
        // camera and the one at z = 400 is past the floor's edge at 200, so for those two the
        // count is the whole check.
        if (c.at.z > -8 && c.at.z < 100) {
            const float under =
                testing_support::LumaAround(img, testing_support::PixelOf(camera, ground), 1);
            // Two units nearer the camera is outside the disc of radius 1, so this is unshadowed
            // floor close enough to compare with.
            const float beside = testing_support::LumaAround(
                img, testing_support::PixelOf(camera, ground + Vector3{0, 0, -2}), 1);
            if (c.drawn)
                EXPECT_LT(under, beside * 0.7f);
            else
                EXPECT_NEAR(under, beside, 4);
        }
        // Removed at once, so the next case's shadow count starts without this object.
        engine.DestroyImmediate(o);
    }
}

}  // namespace
