// ItemUISetter: the compact text of the item's shown value, the punch outwards on a rise and
// inwards on a fall (none for the same value), the principal label, and following only while
// enabled.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/economy/MoneyData.h"
#include "game/presentation/ItemUISetter.h"

namespace {

using game::ItemUISetter;

// Watches a counter's text and its label's x scale while the visual value of a MoneyData changes.
// MakeSetter builds the counter with its label on a child object, and label then refers to the
// newest one. The text changes, and a running punch is reset, within SetVisualValue itself; the
// scale moves only as frames are stepped. ScaleRange steps those frames and returns the extremes,
// which tell an outward punch from an inward one.
class ItemUISetterTest : public testing_support::DataBankTest {
protected:
    game::MoneyData* money = nullptr;
    engine::TextLabel* label = nullptr;

    void SetUp() override {
        DataBankTest::SetUp();
        money = &MakeAsset<game::MoneyData>("MoneyData");
    }

    ItemUISetter& MakeSetter(bool principal = true) {
        // Holds the creation hooks back until the fields below are set, so the first text and the
        // registration already see the item and the principal flag.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& counter = Create("Counter");
        label = &Create("Value", &counter.transform()).AddComponent<engine::TextLabel>();
        auto& s = counter.AddComponent<ItemUISetter>();
        s.itemData = money;
        s.valueText = label;
        s.principalUISetter = principal;
        return s;
    }
    // The label's smallest and largest x scale over the next `frames` frames.
    std::pair<float, float> ScaleRange(int frames = 15) {
        // Both bounds start beyond any scale expected here, so the first frame replaces them.
        float lo = 10, hi = -10;
        for (int i = 0; i < frames; ++i) {
            Step();
            lo = std::min(lo, label->transform().localScale().x);
            hi = std::max(hi, label->transform().localScale().x);
        }
        return {lo, hi};
    }
};

TEST_F(ItemUISetterTest, ARisePunchesOutwardsAFallInwardsAndTheSameValueNotAtAll) {
    money->SetVisualValue(100);
    MakeSetter();
    EXPECT_EQ(label->text(), "100");
    // These 15 frames also let the creation punch finish, so the next one starts from a scale of
    // 1.
    auto [lo, hi] = ScaleRange();
    EXPECT_GT(hi, 1.2f) << "from 0 at creation: outwards";
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1);

    money->SetVisualValue(1500);
    EXPECT_EQ(label->text(), "1.5K");
    std::tie(lo, hi) = ScaleRange();
    EXPECT_GT(hi, 1.2f);
    // The 0.03 below 1 leaves room for a slight swing back; a real inward punch goes under 0.85,
    // as the fall below shows.
    EXPECT_GE(lo, 0.97f) << "a punch of 0.4 out, not in";

    money->SetVisualValue(1000);
    EXPECT_EQ(label->text(), "1K");
    std::tie(lo, hi) = ScaleRange();
    EXPECT_LT(lo, 0.85f);
    EXPECT_LE(hi, 1.03f) << "a punch of 0.25 in";
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1);

    money->SetVisualValue(1000);
    // Checked before any frame runs: an unchanged value starts no tween at all.
    EXPECT_EQ(engine::Tweens::Count(label->object()), 0);
    std::tie(lo, hi) = ScaleRange(5);
    EXPECT_FLOAT_EQ(lo, 1);
    EXPECT_FLOAT_EQ(hi, 1);
}

TEST_F(ItemUISetterTest, ANewChangeMidPunchStartsFromTheRestingScale) {
    MakeSetter();
    money->SetVisualValue(10);
    Step(3);
    ASSERT_GT(label->transform().localScale().x, 1.05f);
    money->SetVisualValue(20);
    // The scale is put back to 1 before the new punch starts; from the stretched scale the label
    // would come to rest at a wrong size.
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1);
    EXPECT_EQ(engine::Tweens::Count(label->object()), 1) << "one punch at a time";
    Step(20);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1);
}

TEST_F(ItemUISetterTest, PrincipalLabelRegistersWithItsItem) {
    ItemUISetter& other = MakeSetter(false);
    // A setter that isn't principal leaves the item's reference empty.
    EXPECT_FALSE(money->GetItemUISetter());
    ItemUISetter& principal = MakeSetter();
    EXPECT_EQ(money->GetItemUISetter().get(), &principal);
    EXPECT_NE(&other, &principal);
}

TEST_F(ItemUISetterTest, FollowsTheItemOnlyWhileEnabledAndNotOnceDestroyed) {
    ItemUISetter& s = MakeSetter();
    money->SetVisualValue(5);
    EXPECT_EQ(label->text(), "5");
    s.SetEnabled(false);
    money->SetVisualValue(6);
    EXPECT_EQ(label->text(), "5");
    s.SetEnabled(true);
    money->SetVisualValue(7);
    EXPECT_EQ(label->text(), "7");
    engine.Destroy(s.object());
    // Lets a frame pass after Destroy before the asset changes again.
    Step();
    money->SetVisualValue(8);  // the asset outlives the label: nothing left listening
    EXPECT_EQ(money->onVisualValueChanged.listenerCount(), 0u);
}

}  // namespace
