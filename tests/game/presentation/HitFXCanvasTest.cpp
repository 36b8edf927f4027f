// The screen flash: its alpha follows the curve over the flash's time and ends at 0; a second
// flash restarts from 0 in its own colour and the first one's end doesn't cut it short; a bare
// canvas (the one Instance makes when the scene has none) shows nothing.
#include <gtest/gtest.h>

#include "HeapWatch.h"
#include "engine/tween/Tweens.h"
#include "game/DataBankFixture.h"
#include "game/presentation/HitFXCanvas.h"

namespace {

using game::HitFXCanvas;

class HitFXCanvasTest : public testing_support::DataBankTest {
protected:
    HitFXCanvas* flash = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* image = nullptr;
    static constexpr engine::Color kRed{1, 0, 0, 1};
    static constexpr engine::Color kBlue{0, 0, 1, 1};

    void SetUp() override {
        DataBankTest::SetUp();
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& canvas = Create("HitFlash");
        group = &canvas.AddComponent<engine::CanvasGroup>();
        image = &Create("Blur", &canvas.transform()).AddComponent<engine::Image>();
        flash = &canvas.AddComponent<HitFXCanvas>();
        flash->blurIMG = image;
        // Straight up to full at half time and straight back down: alphas read off by hand.
        flash->curve = engine::AnimationCurve({{0, 0, 0, 2}, {0.5f, 1, 2, -2}, {1, 0, -2, 0}});
    }
};

TEST_F(HitFXCanvasTest, StartsClearAndTheAlphaFollowsTheCurve) {
    EXPECT_EQ(group->alpha(), 0.0f);
    HitFXCanvas::Instance().TemporaryHit(kRed, 0.4f);
    EXPECT_EQ(image->color(), kRed);
    // 0.4 s is 24 frames.
    struct Case {
        int frame;
        float alpha;
    };
    int at = 0;
    for (const Case& c : {Case{3, 0.25f}, Case{6, 0.5f}, Case{12, 1}, Case{18, 0.5f},
                          Case{21, 0.25f}, Case{23, 1.0f / 12}}) {
        Step(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(group->alpha(), c.alpha, 1e-3f) << "frame " << c.frame;
    }
    Step();
    EXPECT_EQ(group->alpha(), 0.0f) << "over when its time is";
    Step(10);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(HitFXCanvasTest, ASecondFlashRestartsFromZeroAndIsNotCutByTheFirstOnesEnd) {
    flash->TemporaryHit(kRed, 0.4f);
    Step(6);  // 0.1 s
    ASSERT_GT(group->alpha(), 0.0f);
    flash->TemporaryHit(kBlue, 0.4f);
    EXPECT_EQ(group->alpha(), 0.0f) << "restarts from 0";
    EXPECT_EQ(image->color(), kBlue);
    // 0.4 s after the first flash began, the second is three quarters through.
    Step(18);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
    Step(6);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(HitFXCanvasTest, AFlashAllocatesNothing) {
    if (!testing_support::HeapWatch::Available()) GTEST_SKIP() << "no allocation hooks here";
    flash->TemporaryHit(kRed, 0.4f);  // the tween system makes its room on first use
    Step(30);
    const uint64_t allocations = testing_support::HeapWatch::Count([&] {
        flash->TemporaryHit(kBlue, 0.4f);
        Step(3);
        flash->TemporaryHit(kRed, 0.4f);
        Step(30);
    });
    EXPECT_EQ(allocations, 0u);
}

TEST(HitFXCanvasBare, WithoutAGroupAFlashShowsNothing) {
    engine::Engine engine;
    auto& bare = HitFXCanvas::Instance();
    auto& image = engine.CreateObject("Blur").AddComponent<engine::Image>();
    const engine::Color before = image.color();
    bare.blurIMG = &image;
    bare.TemporaryHit({1, 0, 0, 1}, 0.4f);
    engine.Step(1.0f / 60);
    EXPECT_EQ(bare.canvasGroup(), nullptr);
    EXPECT_EQ(bare.object().GetComponent<engine::CanvasGroup>(), nullptr) << "no group made";
    EXPECT_EQ(image.color(), before) << "the image keeps its colour";
    EXPECT_EQ(engine::Tweens::Count(bare.object()), 0);
    engine.Shutdown();
}

}  // namespace
