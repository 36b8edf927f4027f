// Labels refreshed during play allocate nothing once warmed up: an integer label counting frame
// by frame, the money label following coin after coin, and the value popup at every gate. Heap
// allocations are counted through AddressSanitizer's allocation hooks (the test build's
// allocator), so the test is skipped in builds without them.
#include <gtest/gtest.h>

#include <cstdint>

#include "HeapWatch.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyParticleManager.h"
#include "game/economy/MoneyPopupFixture.h"
#include "game/framework/IntScriptableData.h"
#include "game/presentation/IntDataText.h"
#include "game/presentation/ItemUISetter.h"

namespace {

using testing_support::HeapWatch;

class BoundTextAllocationTest : public testing_support::MoneyPopupTest {
protected:
    void SetUp() override {
        if (!HeapWatch::Available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
        DataBankTest::SetUp();
    }
};

TEST_F(BoundTextAllocationTest, ACountingLabelsFramesAllocateNothing) {
    auto& value = MakeAsset<game::IntScriptableData>("Coins");
    game::IntDataText* counter = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Coins");
        o.AddComponent<engine::TextLabel>().SetText("Coins: {0} collected");
        counter = &o.AddComponent<game::IntDataText>();
        counter->data = &value;
        counter->animate = true;
        counter->animateDuration = 0.5f;
    }
    Step();
    value.SetValue(123456);  // the longest text, and the tween pool, warm up
    Step(40);
    value.SetValue(0);  // starting a count may allocate (its callbacks); its frames may not
    EXPECT_EQ(HeapWatch::Count([&] { Step(40); }), 0u);
    EXPECT_EQ(counter->CurrentValue, 0);
}

TEST_F(BoundTextAllocationTest, TheMoneyLabelAndTheValuePopupAllocateNothingOnceWarm) {
    auto& money = MakeAsset<game::MoneyData>("MoneyData");
    game::MoneyParticleManager* popup = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& counter = Create("Counter");
        auto& setter = counter.AddComponent<game::ItemUISetter>();
        setter.itemData = &money;
        setter.valueText = &counter.AddComponent<engine::TextLabel>();
        popup = &MakeMoneyPopup({"What a wonderful choice!"}, {"That one was a mistake..."});
    }
    Step();
    money.SetVisualValue(1);
    Step(20);
    const uint64_t steady = HeapWatch::Count([&] {
        for (int coin = 2; coin < 40; ++coin) {
            money.SetVisualValue(static_cast<float>(coin * 997));
            popup->Popup(coin % 2 ? -coin * 1000 : coin);
            Step(3);
        }
    });
    EXPECT_EQ(steady, 0u);
    EXPECT_EQ(popup->text->text(), "That one was a mistake...\n-39000$");
}

}  // namespace
