// The economy as authored: the game scene's money counter follows the money manager, the value
// popup shows and fades, and popups or bound labels missing their parts are reported at load.
#include <gtest/gtest.h>

#include <string>

#include "ContentProblems.h"
#include "engine/animation/Animator.h"
#include "engine/ui/TextLabel.h"
#include "game/GameSceneFixture.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/MoneyParticleManager.h"
#include "game/framework/SaveData.h"
#include "game/presentation/ItemUISetter.h"

namespace {

// Checks the economy's authored scene and its load-time checks, using the real content loader
// instead of hand-made objects. One test boots the game scene on a known save and follows a change
// of money to the counter's text, the save and the popup. The other feeds the loader small broken
// scenes and looks for the messages it reports.
class EconomyContentTest : public testing_support::GameSceneTest {};

TEST_F(EconomyContentTest, GameSceneShowsTheSavedMoneyAndPopsEveryChangeOfTheValue) {
    // Saved before the scene boots, because the manager takes its value from the save when it
    // first runs.
    game::SaveData::SetInt("MoneyData_Value", 2500);
    BootGameScene();
    Step(2);

    auto* money = library.Find<game::MoneyData>("MoneyData");
    ASSERT_NE(money, nullptr);
    game::MoneyManager& manager = game::MoneyManager::Instance();
    EXPECT_EQ(manager.moneyData.get(), money);
    EXPECT_EQ(money->Value(), 2500);
    game::ItemUISetter* counter = money->GetItemUISetter().get();
    ASSERT_NE(counter, nullptr) << "the Hud's counter is the money's principal label";
    EXPECT_EQ(counter->valueText->text(), "2.5K");
    EXPECT_TRUE(counter->iconRect);

    // Not a bonus, and the label is asked to follow at once: 2500 - 1300 = 1200, written as
    // "1.2K".
    manager.AddMoney(-1300, false, true);
    EXPECT_EQ(counter->valueText->text(), "1.2K");
    EXPECT_EQ(game::SaveData::GetInt("MoneyData_Value", 0), 1200);

    game::MoneyParticleManager& popup = *game::MoneyParticleManager::Instance();
    engine::TextLabel& text = *popup.text;
    popup.Popup(-250);
    // Only the part after the line break is compared, so the check doesn't depend on the wording
    // above the amount.
    EXPECT_EQ(text.text().substr(text.text().find('\n') + 1), "-250$");
    EXPECT_EQ(text.color().r, popup.negativeColor.r);
    // Six frames in, the fade has begun but the text is still nearly opaque; after 90 more, 1.6
    // seconds in all, its alpha is exactly 0.
    Step(6);
    EXPECT_TRUE(popup.animator->IsInState("Fade"));
    EXPECT_GT(text.color().a, 0.9f);
    Step(90);
    EXPECT_EQ(text.color().a, 0) << "faded out";
}

TEST_F(EconomyContentTest, PopupsAndBoundLabelsMissingTheirPartsAreReportedAtLoad) {
    EXPECT_FALSE(loader.Load({{"parts.json", R"({"scene": "Parts", "objects": [
      {"name": "Managers", "components": [
        {"type": "MoneyParticleManager", "fields": {"positiveReactions": ["Yay"]}},
        {"type": "MoneyManager"}]},
      {"name": "Counter", "components": [
        {"type": "ItemUISetter"}]}]})"},
                              {"checks.json", R"({"scene": "Checks", "objects": [
      {"name": "Managers", "components": [
        {"type": "TextLabel", "id": "text"},
        {"type": "Animator", "id": "fade"},
        {"type": "MoneyParticleManager", "fields": {"text": {"ref": "text"},
          "animator": {"ref": "fade"}, "positiveReactions": ["Yay"], "negativeReactions": []}}]},
      {"name": "Counter", "components": [
        {"type": "IntDataText"},
        {"type": "LinkTextWithStoredSetting", "fields": {"type": "Float"}}]}]})"}}));
    const std::string all = testing_support::AllProblems(loader);
    // Each message is searched for in the joined text, so their order and further problems don't
    // matter.
    for (const char* expected :
         {"parts.json:3: Managers: MoneyParticleManager.text: required",
          "parts.json:3: Managers: MoneyParticleManager.animator: required",
          "parts.json:4: Managers: MoneyManager.moneyData: required",
          "parts.json:6: Counter: ItemUISetter.itemData: required",
          "parts.json:6: Counter: ItemUISetter.valueText: required",
          "checks.json:6: Managers: MoneyParticleManager.negativeReactions: negativeReactions "
          "needs at least one reaction",
          "checks.json:8: Counter: IntDataText: this component writes the TextLabel on its object",
          "checks.json:9: Counter: LinkTextWithStoredSetting: this component writes the "
          "TextLabel"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    // Both scenes give one positive reaction, so that list must not be reported.
    EXPECT_EQ(all.find("positiveReactions needs"), std::string::npos) << all;
}

}  // namespace
