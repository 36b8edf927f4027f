// The life bar: a loss moves the fast fill at its speed, the delayed fill after its wait, writes
// the number and pops one damage number of the difference; a gain pops none; hiding fades the
// bar and then returns the numbers. Damage numbers and the number setter on their own.
#include <gtest/gtest.h>

#include "engine/core/ObjectPool.h"
#include "game/DataBankFixture.h"
#include "game/presentation/DamageFBSetter.h"
#include "game/presentation/DamageFeedback.h"
#include "game/presentation/LifeFeedbackController.h"
#include "game/presentation/ObjectPoolRef.h"
#include "game/presentation/ObjectPoolRefSetter.h"

namespace {

using game::DamageFeedback;
using game::LifeFeedbackController;

// Builds a life bar and a pool of damage numbers that know each other only through an
// ObjectPoolRef asset: the setter beside the pool hands it out, and the bar takes numbers from it.
// SetLife receives the fill ratio and the life to write, and pops the drop from the life shown
// before. Popped numbers hang under the point, where the tests look them up, and return to the
// pool when the fade started by Hide ends. Timings are counted in frames of 1/60 s.
class LifeFeedbackControllerTest : public testing_support::DataBankTest {
protected:
    // The function fills the root of each new number. The pool points at this template, so it has
    // to live longer than SetUp.
    engine::Prefab numberTemplate{"DamageNumber", [](engine::SceneObject& root) {
                                      auto& d = root.AddComponent<DamageFeedback>();
                                      d.numberText = &root.AddComponent<engine::TextLabel>();
                                      d.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
                                  }};
    game::ObjectPoolRef* poolRef = nullptr;
    engine::ObjectPool* pool = nullptr;
    LifeFeedbackController* bar = nullptr;
    engine::SceneObject* point = nullptr;

    void SetUp() override {
        DataBankTest::SetUp();
        poolRef = &MakeAsset<game::ObjectPoolRef>("DamageNumberPool");
        // The creation hooks wait until SetUp ends, when the pool, the reference and the bar's
        // fields are all wired.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& pools = Create("DamageNumbers");
        pool = &pools.AddComponent<engine::ObjectPool>();
        pool->prefab = &numberTemplate;
        pools.AddComponent<game::ObjectPoolRefSetter>().objectPoolRef = poolRef;

        engine::SceneObject& root = Create("LifeBar");
        bar = &root.AddComponent<LifeFeedbackController>();
        bar->canvasGroup = &root.AddComponent<engine::CanvasGroup>();
        engine::SceneObject& bg = Create("BG", &root.transform());
        bar->barBG = &bg;
        auto& delayed = Create("Delayed", &bg.transform()).AddComponent<engine::RectTransform>();
        engine::SceneObject& fill = Create("Fill", &bg.transform());
        auto& fillRect = fill.AddComponent<engine::RectTransform>();
        // Stretched from 0 to 1, both fills start full, and the right anchor then reads directly
        // as the ratio shown.
        for (engine::RectTransform* r : {&delayed, &fillRect}) r->SetAnchors({0, 0}, {1, 1});
        bar->fillImageRect = &fillRect;
        bar->delayedFillImageRect = &delayed;
        bar->fillImage = &fill.AddComponent<engine::Image>();
        bar->lifeText = &Create("Life", &root.transform()).AddComponent<engine::TextLabel>();
        point = &Create("Numbers", &root.transform());
        // With the point 3 up, a local height of 0 means at the point, not at the world's origin.
        point->transform().SetPosition({0, 3, 0});
        bar->damageFeedbackPoint = point;
        bar->damageFeedbackPoolRef = poolRef;
        // The two colours differ, so the fill's colour tells whether the blink is running.
        bar->lifeBarColor = {0, 1, 0, 1};
        bar->blinkColor = {1, 1, 1, 1};
    }

    float FillEdge() const { return bar->fillImageRect->anchorMax().x; }
    float DelayedEdge() const { return bar->delayedFillImageRect->anchorMax().x; }
    // i is a child index under the point; returned numbers stay there inactive, so they keep their
    // index.
    DamageFeedback* Number(int i) const {
        return point->transform().GetChild(i).object().GetComponent<DamageFeedback>();
    }
};

TEST_F(LifeFeedbackControllerTest, ALossMovesBothFillsInTurnAndPopsOneNumber) {
    EXPECT_EQ(bar->canvasGroup->alpha(), 0.0f) << "hidden at creation";
    // Also sets the life that the next loss is measured from: 80 - 50 gives the 30 checked below.
    bar->Init(80);
    EXPECT_EQ(bar->lifeText->text(), "80");
    EXPECT_EQ(FillEdge(), 1.0f) << "Init leaves the fills";

    bar->SetLife(0.5f, 50);
    EXPECT_EQ(bar->lifeText->text(), "50");
    EXPECT_EQ(bar->fillImage->color(), bar->blinkColor);
    ASSERT_EQ(point->transform().childCount(), 1);
    DamageFeedback* number = Number(0);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->numberText->text(), "30");
    EXPECT_EQ(number->canvasGroup->alpha(), 1.0f);

    Step(3);  // 0.05 s: a quarter of the way
    EXPECT_GT(FillEdge(), 0.5f);
    EXPECT_LT(FillEdge(), 1.0f);
    Step(3);  // 0.1 s at 5 units a second covers the half
    EXPECT_NEAR(FillEdge(), 0.5f, 1e-4f);
    EXPECT_EQ(DelayedEdge(), 1.0f) << "the delayed fill waits";
    // 29 frames after the hit, 0.48 s, the delayed fill is still full; three more, 0.53 s, and it
    // has moved, which puts its wait at about half a second.
    Step(23);
    EXPECT_EQ(DelayedEdge(), 1.0f);
    Step(3);
    EXPECT_LT(DelayedEdge(), 1.0f) << "then follows";
    // 38 frames, 0.63 s in all: time for the delayed fill to cover its half after the wait.
    Step(6);
    EXPECT_NEAR(DelayedEdge(), 0.5f, 1e-4f);
    EXPECT_EQ(bar->fillImage->color(), bar->lifeBarColor) << "the blink is over";
    Step(12);
    EXPECT_EQ(number->canvasGroup->alpha(), 0.0f) << "the number faded";
    EXPECT_TRUE(number->object().activeSelf()) << "but stays out until the bar hides";
    EXPECT_NEAR(bar->barBG->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(LifeFeedbackControllerTest, AGainOrTheSameLifePopsNoNumber) {
    bar->Init(50);
    bar->SetLife(0.8f, 80);
    bar->SetLife(0.8f, 80);
    EXPECT_EQ(point->transform().childCount(), 0);
    EXPECT_EQ(bar->lifeText->text(), "80");
    // The loss is taken from 80. Measured from Init's 50, a life of 70 would be a gain and pop
    // nothing.
    bar->SetLife(0.7f, 70);
    EXPECT_EQ(point->transform().childCount(), 1);
    EXPECT_EQ(Number(0)->numberText->text(), "10") << "from the life shown last";
}

TEST_F(LifeFeedbackControllerTest, HidingFadesTheBarThenReturnsTheNumbers) {
    bar->Show();
    Step(12);
    EXPECT_NEAR(bar->canvasGroup->alpha(), 1.0f, 1e-6f);
    bar->Init(100);
    bar->SetLife(0.9f, 90);
    bar->SetLife(0.8f, 80);
    // Both numbers are out and the pool holds no spare.
    ASSERT_EQ(pool->availableCount(), 0u);
    bar->Hide(0.5f);
    // One frame short of the 0.5 s delay, which is 30 frames.
    Step(29);
    EXPECT_NEAR(bar->canvasGroup->alpha(), 1.0f, 1e-3f) << "waits its delay";
    EXPECT_EQ(pool->availableCount(), 0u);
    // 43 frames in all: 30 of delay and 12 of fade, with one to spare.
    Step(14);
    EXPECT_EQ(bar->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(pool->availableCount(), 2u) << "both numbers back";
    EXPECT_FALSE(Number(0)->object().activeSelf());

    // The third loss takes one of the two returned numbers, so the pool makes no new instance.
    bar->SetLife(0.7f, 70);
    EXPECT_EQ(pool->instanceCount(), 2u) << "a returned number is reused";
}

TEST_F(LifeFeedbackControllerTest, ABarDestroyedMidFadeLeavesTheFadeToEndAlone) {
    // The group on an object of its own outlives the bar: the fade's end must not call into it
    // (under ASan, reaching the freed bar is caught).
    engine::CanvasGroup* group = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        group = &Create("Group").AddComponent<engine::CanvasGroup>();
    }
    bar->canvasGroup = group;
    // Show is never called in this test, so the group is made opaque by hand to give the fade
    // something to do.
    group->SetAlpha(1);
    bar->Init(100);
    bar->SetLife(0.9f, 90);
    bar->Hide(0);
    Step(6);  // half of the fade
    ASSERT_GT(group->alpha(), 0.0f);
    // Destroys the component alone; the group sits on another object and its fade goes on.
    engine.Destroy(*bar);
    // 18 frames since Hide, past the 12 the fade takes.
    Step(12);
    EXPECT_EQ(group->alpha(), 0.0f) << "the fade ends";
    EXPECT_EQ(pool->availableCount(), 0u) << "no bar left to give the number back";
}

TEST_F(LifeFeedbackControllerTest, ADamageNumberRestartsFromItsPointOnEverySpawn) {
    bar->Init(100);
    bar->SetLife(0.9f, 90);
    DamageFeedback* number = Number(0);
    Step(30);
    EXPECT_NEAR(number->transform().localPosition().y, DamageFeedback::kRise, 0.02f);
    // Called on the number directly, while it is still out, so the restart is tested without the
    // pool. Text, height and alpha are reset within the call, before a frame runs.
    number->Spawn(7);
    EXPECT_EQ(number->numberText->text(), "7");
    EXPECT_EQ(number->transform().localPosition().y, 0.0f);
    EXPECT_EQ(number->canvasGroup->alpha(), 1.0f);
    // A full second, so any leftover of the first rise would have shown in the final height.
    Step(60);
    EXPECT_NEAR(number->transform().localPosition().y, DamageFeedback::kRise, 1e-3f)
        << "the earlier rise was stopped, not added";
}

TEST(DamageFBSetter, WritesTheNumberTruncatedTowardsZero) {
    engine::Engine engine;
    auto& setter = engine.CreateObject("Number").AddComponent<game::DamageFBSetter>();
    auto& label = setter.object().AddComponent<engine::TextLabel>();
    setter.textNumber = &label;
    struct Case {
        float value;
        const char* text;
    };
    // -2.7 separates truncation (-2) from rounding down (-3), 2.7 separates it from rounding to
    // nearest (3), and -0.4 must give "0" without a minus sign.
    for (const Case& c :
         {Case{-2.7f, "-2"}, Case{2.7f, "2"}, Case{-0.4f, "0"}, Case{30, "30"}, Case{0, "0"}}) {
        setter.SetValue(c.value);
        EXPECT_EQ(label.text(), c.text) << c.value;
    }
    engine.Shutdown();
}

}  // namespace
