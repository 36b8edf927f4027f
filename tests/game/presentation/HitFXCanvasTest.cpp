// The screen flash: its alpha follows the curve over the flash's time and ends at 0; a second
// flash restarts from 0 in its own colour and the first one's end doesn't cut it short; a bare
// canvas (the one Instance makes when the scene has none) shows nothing.
#include <gtest/gtest.h>

#include "HeapWatch.h"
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
    }
};

TEST_F(HitFXCanvasTest, StartsClearAndTheAlphaFollowsTheCurve) {
    EXPECT_EQ(group->alpha(), 0.0f);
    HitFXCanvas::Instance().TemporaryHit(kRed, 0.4f);
    EXPECT_EQ(image->color(), kRed);
    float peak = 0;
    for (int frame = 1; frame < 24; ++frame) {
        Step();
        const float t = static_cast<float>(frame) * kFrame / 0.4f;
        EXPECT_NEAR(group->alpha(), flash->curve.Evaluate(t), 1e-3f) << "frame " << frame;
        peak = std::max(peak, group->alpha());
    }
    EXPECT_GT(peak, 0.9f) << "the default curve rises to full";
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
    EXPECT_NEAR(group->alpha(), flash->curve.Evaluate(0.75f), 1e-3f);
    EXPECT_GT(group->alpha(), 0.05f);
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
    EXPECT_EQ(bare.canvasGroup(), nullptr);
    bare.TemporaryHit({1, 1, 1, 1}, 0.4f);
    engine.Step(1.0f / 60);
    engine.Shutdown();
}

}  // namespace
