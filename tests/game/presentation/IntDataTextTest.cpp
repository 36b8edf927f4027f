// IntDataText: the offset, binding to an asset or an accessor, changes before the first frame,
// counting frame by frame (and a change mid-count), rebinding, and a label whose text can't be
// used as a format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/framework/DataAccessor.h"
#include "game/framework/IntScriptableData.h"
#include "game/presentation/IntDataText.h"

namespace {

using game::IntDataText;

// Follows an IntDataText through its label's text and through the numbers it raises. MakeLabel
// attaches the recorder and applies the test's binding inside a creation scope, so the number
// shown at creation is recorded too. Tests then change the bound value and compare text and list,
// at once for plain labels and frame by frame for counting ones. A frame is 1/60 s, so a count of
// 0.5 s takes 30 of them.
class IntDataTextTest : public testing_support::DataBankTest {
protected:
    game::IntScriptableData* value = nullptr;
    // The newest label: a second MakeLabel in the same test redirects this pointer, while shown
    // goes on collecting from both.
    engine::TextLabel* label = nullptr;
    std::vector<int> shown;  // every number onValueChanged carried

    void SetUp() override {
        DataBankTest::SetUp();
        value = &MakeAsset<game::IntScriptableData>("Coins");
    }

    // A label authored as `text`, bound by `setup` before its creation hooks run.
    IntDataText& MakeLabel(const std::string& text,
                           const std::function<void(IntDataText&)>& setup) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Label");
        label = &o.AddComponent<engine::TextLabel>();
        label->SetText(text);
        auto& t = o.AddComponent<IntDataText>();
        // Added before the creation hooks run, which is why the offset test finds {1} in the list
        // before any change.
        t.onValueChanged.AddListener([this](int v) { shown.push_back(v); });
        setup(t);
        return t;
    }
    // stoi stops at the first character that is no digit, so "10$" reads as 10; it throws on text
    // that doesn't begin with a number, so this suits only formats that start with {0}.
    int Shown() const { return std::stoi(label->text()); }
};

TEST_F(IntDataTextTest, OffsetIsAddedForDisplayAndRaised) {
    value->SetValue(0);
    MakeLabel("Level {0}", [&](IntDataText& t) {
        t.data = value;
        t.offset = 1;
    });
    EXPECT_EQ(label->text(), "Level 1");
    EXPECT_EQ(shown, (std::vector<int>{1}));
    // Text and event both carry the sum: 4 + 1 gives 5.
    value->SetValue(4);
    EXPECT_EQ(label->text(), "Level 5");
    EXPECT_EQ(shown, (std::vector<int>{1, 5}));
}

TEST_F(IntDataTextTest, AChangeBeforeTheFirstFrameShowsAtOnceEvenWhenCounting) {
    value->SetValue(10);
    MakeLabel("{0}", [&](IntDataText& t) {
        t.data = value;
        t.animate = true;
    });
    // No frame has run since creation, so animate doesn't apply yet and the text jumps from 10 to
    // 20.
    value->SetValue(20);
    EXPECT_EQ(label->text(), "20");
    // A count started late would add the numbers between 10 and 20 to the list during these
    // frames.
    Step(40);
    EXPECT_EQ(shown, (std::vector<int>{10, 20}));
}

TEST_F(IntDataTextTest, CountsThroughTheNumbersEasingOutAndEndsExactlyOnTheNewValue) {
    value->SetValue(10);
    MakeLabel("{0}$", [&](IntDataText& t) {
        t.data = value;
        t.animate = true;
        t.animateDuration = 0.5f;
    });
    // One frame has to pass first, or the change below would show at once as in the test above.
    Step();
    shown.clear();
    value->SetValue(20);
    EXPECT_EQ(label->text(), "10$") << "counting starts on the next frame";
    std::vector<int> perFrame;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        perFrame.push_back(Shown());
    }
    EXPECT_EQ(perFrame.back(), 20);
    EXPECT_EQ(label->text(), "20$");
    for (size_t i = 1; i < perFrame.size(); ++i) EXPECT_LE(perFrame[i - 1], perFrame[i]);
    std::vector<int> distinct = perFrame;
    // unique drops only equal neighbours, which is enough because the check above has shown the
    // numbers never go down.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 9u) << "every number from 11 on shows";
    // Index 14 is the 15th frame of 30. Out-quad gives 1 - 0.5 * 0.5 = 0.75 there, so the count is
    // at 10 + 7.5 = 17.5, and either rounding is accepted.
    EXPECT_GE(perFrame[14], 17) << "out-quad: three quarters of the way at half time";
    EXPECT_LE(perFrame[14], 18);
    EXPECT_EQ(shown.back(), 20);
    Step(10);
    EXPECT_EQ(label->text(), "20$") << "nothing after the end";
}

TEST_F(IntDataTextTest, AChangeMidCountStartsFromTheNumberOnDisplay) {
    value->SetValue(10);
    auto& t = MakeLabel("{0}", [&](IntDataText& t) {
        t.data = value;
        t.animate = true;
        t.animateDuration = 0.5f;
        t.offset = 100;
    });
    Step();
    value->SetValue(20);
    Step(10);
    // Ten of 30 frames give 1 - (2/3)^2, about 0.56 of the way from 110 to 120, so the label reads
    // about 115.
    const int midway = Shown();
    ASSERT_GT(midway, 110);
    ASSERT_LT(midway, 120);
    // A copy of the handle, because SetValue puts the new count's handle in t.Tw; the copy still
    // refers to the stopped one.
    const engine::TweenHandle first = t.Tw;
    value->SetValue(0);
    EXPECT_FALSE(first) << "the running count was stopped";
    EXPECT_TRUE(t.Tw);
    // The first frame covers about 6.6 % of the way; from about 115 down to 100 that is roughly
    // one number.
    Step();
    const int next = Shown();
    EXPECT_LE(next, midway);
    EXPECT_GE(next, midway - 1) << "from the number shown, not from 120 or 110";
    Step(30);
    EXPECT_EQ(Shown(), 100);
}

TEST_F(IntDataTextTest, AccessorBindingFollowsItsKeyAndAMissingKeyKeepsTheAuthoredText) {
    // The key is the asset's name, so the accessor and value reach the same number.
    game::IntDataAccessor coins("Coins");
    value->SetValue(7);
    MakeLabel("x{0}", [&](IntDataText& t) {
        t.mode = game::DataMode::Accessor;
        t.accessor = coins;
    });
    EXPECT_EQ(label->text(), "x7");
    coins.SetValue(9);
    EXPECT_EQ(label->text(), "x9");

    game::IntDataAccessor never("NeverSet");
    {
        // Captures the log only while this label is created, so the count holds that one read.
        engine::LogCapture capture;
        MakeLabel("waiting {0}", [&](IntDataText& t) {
            t.mode = game::DataMode::Accessor;
            t.accessor = never;
        });
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1) << "the engine's key-not-found";
    }
    // The authored text is kept with its {0}, so it still serves as the format when the first
    // value arrives.
    EXPECT_EQ(label->text(), "waiting {0}");
    never.SetValue(3);
    EXPECT_EQ(label->text(), "waiting 3") << "subscribed before the read failed";
}

TEST_F(IntDataTextTest, RebindingLeavesTheOldValueAndNothingBoundKeepsTheText) {
    auto& other = MakeAsset<game::IntScriptableData>("Gems");
    value->SetValue(1);
    other.SetValue(50);
    auto& t = MakeLabel("{0}", [&](IntDataText& t) { t.data = value; });
    t.SetData(&other);
    EXPECT_EQ(label->text(), "50");
    // The label has moved to the other asset, so a change here must no longer reach it.
    value->SetValue(2);
    EXPECT_EQ(label->text(), "50");
    t.SetData(nullptr);
    EXPECT_EQ(t.CurrentValue, 0);
    other.SetValue(60);
    EXPECT_EQ(label->text(), "50");

    MakeLabel("as authored {0}", [](IntDataText&) {});
    EXPECT_EQ(label->text(), "as authored {0}");
}

TEST_F(IntDataTextTest, ALabelThatIsNoFormatShowsItsTextAsWrittenAndIsLoggedOnce) {
    value->SetValue(3);
    // Opened before the label exists, so an error from the first display is counted along with any
    // from the change to 4.
    engine::LogCapture capture;
    MakeLabel("Coins {0", [&](IntDataText& t) { t.data = value; });
    value->SetValue(4);
    EXPECT_EQ(label->text(), "Coins {0");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'Label'"));
    EXPECT_EQ(shown, (std::vector<int>{3, 4})) << "the value is still followed";
}

}  // namespace
