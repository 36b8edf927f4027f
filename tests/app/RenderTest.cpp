// Headless render tests: small scenes built in code, rendered offscreen, and sampled where what
// must be seen should be.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "app/FrameImage.h"
#include "app/HeadlessContext.h"
#include "app/RenderTarget.h"
#include "app/SceneRenderer.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/LineDrawing.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// One GL context and renderer for the whole suite: building them is the slow part.
struct Gpu {
    std::unique_ptr<app::HeadlessContext> context;
    // Declared after the context so that it is destroyed first, while the context it was made
    // under still exists.
    std::unique_ptr<app::SceneRenderer> renderer;
    // Filled by whichever Create failed; SetUp prints it as the reason for skipping.
    std::string error;
};

// Built on the first call and kept until the process exits. The renderer is tried only once a
// context exists. A failed attempt is kept as well, so later tests skip at once instead of trying
// again.
Gpu& SharedGpu() {
    static Gpu gpu = [] {
        Gpu g;
        g.context = app::HeadlessContext::Create(&g.error);
        if (g.context) g.renderer = app::SceneRenderer::Create(&g.error);
        return g;
    }();
    return gpu;
}

// Compares red, green and blue only; alpha is ignored. The wanted channel is scaled from 0..1 to
// 0..255 and truncated: 0.5 becomes 127, so with the default tolerance anything from 87 to 167
// passes.
bool Near(app::Rgba p, Color c, int tolerance = 40) {
    auto close = [&](uint8_t v, float want) { return std::abs(int(v) - int(want * 255.0f)) <= tolerance; };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

std::string Describe(app::Rgba p) {
    return "rgb(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

class RenderTest : public testing_support::EngineTest {
protected:
    static constexpr int kWidth = 270, kHeight = 480;

    // The skip returns before SetScreen, so no render target is made when there is no renderer to
    // draw with. TearDown still runs after a skip and must cope with a null target_.
    void SetUp() override {
        Gpu& gpu = SharedGpu();
        if (!gpu.renderer) GTEST_SKIP() << "no headless OpenGL ES 3.0 context: " << gpu.error;
        SetScreen(kWidth, kHeight);
    }
    // The screen size is static and outlives the fixture, so it is set back to 540 by 960 for
    // whatever test runs next.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::SetSize(540, 960);
    }
    // Keeps the engine's screen and the render target the same size, so a projected screen point
    // can be used directly as a pixel position. The target is created on first use, because that
    // has to wait until SetUp has found a working context.
    void SetScreen(int w, int h) {
        engine::Screen::SetSize(w, h);
        if (!target_) target_ = std::make_unique<app::RenderTarget>(w, h);
        target_->Resize(w, h);
    }
    // The target is bound before drawing so the frame lands in it, then its pixels are read back.
    // The scene is drawn as it stands; a test calls Step first to advance it.
    app::FrameImage Render() {
        target_->Bind();
        SharedGpu().renderer->Render(engine);
        return target_->Read();
    }

    // A camera at z = -10 looking along +z at the origin.
    engine::Camera& AddCamera() {
        auto& o = Create("Camera");
        o.tag = engine::Camera::MainCameraTag;
        o.transform().SetPosition({0, 0, -10});
        return o.AddComponent<engine::Camera>();
    }
    engine::MeshRenderer& AddMesh(const std::string& name, engine::PrimitiveType shape, Vector3 at, Color color,
                                  Vector3 scale = Vector3::one()) {
        auto& o = Create(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(scale);
        auto& r = o.AddComponent<engine::MeshRenderer>(shape);
        r.material().SetColor(color);
        return r;
    }
    engine::SceneObject& AddCanvas(const std::string& name, int sortingOrder = 0) {
        auto& o = Create(name);
        o.AddComponent<engine::RectTransform>();
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        // Twice the test screen in both directions, so the aspect ratio is the same.
        canvas.referenceResolution = {540, 960};
        return o;
    }
    // A UI element under `parent`, anchored at `anchor` with its size in canvas units.
    engine::RectTransform& AddElement(engine::SceneObject& parent, const std::string& name, Vector2 anchor,
                                      Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        auto& o = Create(name, &parent.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        // Both anchors are the same point, so the element does not stretch with its parent and the
        // size delta is its whole size.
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
    static int CountNear(const app::FrameImage& img, Color c, int x0, int y0, int x1, int y1, int tolerance = 50) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(img.AtScreen(x, y), c, tolerance) ? 1 : 0;
        return n;
    }
    // Drops the fraction to pick the pixel, so x = 189.6 reads column 189; z is not used.
    static app::Rgba At(const app::FrameImage& img, Vector3 screen) {
        return img.AtScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // Made anew for each test and freed with the fixture, while the shared context lives on.
    std::unique_ptr<app::RenderTarget> target_;
};

// The boxes are 1.5 wide and centred at x = -2 and 2, so they leave a gap from -1.25 to 1.25.
// Sampling at the camera's own projected points checks that the projection and the drawn picture
// agree.
TEST_F(RenderTest, LitBoxesSitWhereTheCameraProjectsThem) {
    auto& camera = AddCamera();
    AddMesh("Red", engine::PrimitiveType::Cube, {-2, 0, 0}, Color::red(), {1.5f, 1.5f, 1.5f});
    AddMesh("Green", engine::PrimitiveType::Cube, {2, 0, 0}, Color::green(), {1.5f, 1.5f, 1.5f});
    Step();
    const app::FrameImage img = Render();

    const Vector3 red = camera.WorldToScreenPoint({-2, 0, 0}), green = camera.WorldToScreenPoint({2, 0, 0});
    // A mirrored projection would swap the two, and the colour checks below would then sample the
    // wrong boxes.
    ASSERT_LT(red.x, green.x);
    const app::Rgba r = At(img, red), g = At(img, green);
    // Shaded, so not pure: the hue is what must hold.
    EXPECT_GT(r.r, 120) << Describe(r);
    // Half the main channel is the limit, whatever the shading: with red at 180, green must stay
    // below 90.
    EXPECT_LT(r.g, r.r / 2) << Describe(r);
    EXPECT_GT(g.g, 120) << Describe(g);
    EXPECT_LT(g.r, g.g / 2) << Describe(g);
    // Between and above them is sky: bluish, not black, opaque.
    const app::Rgba sky = img.AtScreen(kWidth / 2, kHeight - 5);
    EXPECT_GT(sky.b, sky.r) << Describe(sky);
    EXPECT_GT(sky.b, 150) << Describe(sky);
    EXPECT_EQ(sky.a, 255);
}

}  // namespace
