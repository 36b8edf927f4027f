// The value popup: the reaction, colour and text for gains, losses and no change, the "fade"
// trigger, and a popup with no reaction to pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/MoneyParticleManager.h"
#include "game/economy/MoneyPopupFixture.h"

namespace {

using game::MoneyParticleManager;

// Popup is called with a change, and the label and animator are read back to see what it left
// there. The label's text is a reaction picked at random from one of two lists, a newline, then
// the amount. The sign of the change decides both the list and the colour. SetUp seeds the random
// generator and hands the popup these lists and colours, so the expected results come from here.
const engine::Color kGain{0.2f, 0.8f, 0.3f, 1};
const engine::Color kLoss{0.9f, 0.2f, 0.2f, 1};
const std::vector<std::string> kGood = {"Nice!", "Great!", "Wow!"};
const std::vector<std::string> kBad = {"Oops!", "Ouch!"};

class MoneyParticleManagerTest : public testing_support::MoneyPopupTest {
protected:
    MoneyParticleManager* popup = nullptr;
    engine::TextLabel* label = nullptr;
    engine::Animator* animator = nullptr;

    void SetUp() override {
        DataBankTest::SetUp();
        engine::Random::InitState(77);
        // This outer scope holds the popup's hooks back until SetUp ends, so they run with both
        // colours already set.
        engine::Engine::CreationScope scope(engine);
        popup = &MakeMoneyPopup(kGood, kBad);
        label = popup->text.get();
        animator = popup->animator.get();
        popup->positiveColor = kGain;
        popup->negativeColor = kLoss;
    }
};

struct PopupCase {
    int value;
    bool gain;
    const char* amount;  // the text after the reaction's line
};

TEST_F(MoneyParticleManagerTest, PopupShowsAReactionAndTheSignedChangeInItsColour) {
    // Zero belongs to the loss side. Only the gain is shortened: 1500 reads 1.5K$, while -5000
    // keeps all its digits.
    const PopupCase cases[] = {
        {250, true, "250$"},    {1, true, "1$"},  {1500, true, "1.5K$"},
        {-250, false, "-250$"}, {0, false, "0$"}, {-5000, false, "-5000$"},
    };
    Step();
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.value);
        // No frame runs inside the loop, so a trigger left by the case before could satisfy the
        // last check without this popup raising it.
        animator->ResetTrigger("fade");
        popup->Popup(c.value);
        const std::string& text = label->text();
        const size_t line = text.find('\n');
        ASSERT_NE(line, std::string::npos) << text;
        const std::vector<std::string>& reactions = c.gain ? kGood : kBad;
        EXPECT_NE(std::find(reactions.begin(), reactions.end(), text.substr(0, line)),
                  reactions.end())
            << text;
        EXPECT_EQ(text.substr(line + 1), c.amount);
        EXPECT_EQ(label->color(), c.gain ? kGain : kLoss);
        EXPECT_TRUE(animator->GetBool("fade"));
    }
}

TEST_F(MoneyParticleManagerTest, EveryReactionOfAListGetsPicked) {
    std::vector<std::string> seen;
    // With even picks, 60 draws from three reactions miss one with a chance of about 3 x (2/3)^60,
    // far below one in a billion.
    for (int i = 0; i < 60; ++i) {
        popup->Popup(10);
        const std::string reaction = label->text().substr(0, label->text().find('\n'));
        if (std::find(seen.begin(), seen.end(), reaction) == seen.end()) seen.push_back(reaction);
    }
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> all = kGood;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(seen, all);
}

TEST_F(MoneyParticleManagerTest, NoReactionToPickIsAnOutOfRangeErrorThatChangesNothing) {
    popup->negativeReactions.clear();
    // A marker text: it survives only if the error is thrown before the label is written.
    label->SetText("before");
    EXPECT_THROW(popup->Popup(-3), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(label->text(), "before");
    EXPECT_FALSE(animator->GetBool("fade"));
    popup->Popup(3);  // the other list still works
    EXPECT_EQ(label->text().substr(label->text().find('\n') + 1), "3$");
}

}  // namespace
