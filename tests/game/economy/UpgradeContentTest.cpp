// The upgrades as authored: the two shipped upgrades and their assets, the button template built
// in a menu (shown, hidden by level number, bought through its own press), and upgrade content
// that is wrong reported at load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/ui/TextLabel.h"
#include "game/GameSceneFixture.h"
#include "game/economy/MoneyData.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeData.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/presentation/ButtonHolding.h"

namespace {

// Shipped upgrade content is checked here in three ways: the assets are looked up in the library,
// a menu made from the button template is run and pressed, and broken JSON is loaded to read the
// problems it raises. BootMenu loads the scene text, gives the engine its content and build list,
// boots and runs one frame. Saved values have to be written before that call, because the managers
// and buttons read them while they start. The helpers then find a button by its object's name and
// read the labels it shows.
class UpgradeContentTest : public testing_support::GameSceneTest {
protected:
    // A menu with both upgrades, the money boost from level number 1 on.
    void BootMenu() {
        // StartUpgrade overrides nothing, so it shows the upgrade the template itself names;
        // BoostUpgrade replaces both the upgrade and the level number. The ASSERT macros need a
        // function that returns void, and a failing one leaves only BootMenu, not the test that
        // called it.
        ASSERT_TRUE(loader.Load({{"menu.json", R"({"scene": "Menu", "objects": [
          {"name": "Managers", "components": [
            {"type": "MoneyManager", "fields": {"moneyData": {"asset": "MoneyData"}}},
            {"type": "UpgradeManager", "fields": {"myUpgradesDatas": [
              {"asset": "StartingValueUpgrade"}, {"asset": "MoneyBoostUpgrade"}]}},
            {"type": "LevelLoader", "fields": {"levelsBank": {"asset": "LevelsBank"},
                                               "levelID": {"asset": "LevelID"}}}]},
          {"name": "Menu", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
           "children": [
            {"prefab": "UpgradeButton", "name": "StartUpgrade", "id": "start"},
            {"prefab": "UpgradeButton", "name": "BoostUpgrade", "id": "boost",
             "overrides": {"upgrade": {"myUpgradeData": {"asset": "MoneyBoostUpgrade"},
                                       "minLevelForDisplay": 1}}}]}]})"}}))
            << testing_support::AllProblems(loader);
        const engine::SceneDescription* scene = loader.FindScene("Menu");
        ASSERT_NE(scene, nullptr);
        // Content and build list have to be in place before Boot, which starts the scene at index
        // 0 of that list.
        engine.SetContent(testing_support::GameRegistry(), library);
        engine.SetBuildList({{scene->name, scene->build}});
        engine.Boot(0);
        Step();
    }
    game::UpgradeButton& Upgrade(const std::string& name) const {
        // The match is on the object that carries the component, which is found even while its
        // visible part is hidden; the menu test looks up BoostUpgrade in that state.
        for (game::UpgradeButton* b : engine.ComponentsOfType<game::UpgradeButton>())
            if (b->object().name == name) return *b;
        throw std::runtime_error("no upgrade button " + name);
    }
    static std::string Text(const engine::Ref<engine::TextLabel>& label) { return label->text(); }
    static std::string Price(const game::UpgradeButton& b) {
        // The price label is reached by its object's name, so the template must keep an object
        // "Price" below the button object.
        return b.buttonObject->transform()
            .Find("Price")
            ->object()
            .GetComponent<engine::TextLabel>()
            ->text();
    }
};

TEST_F(UpgradeContentTest, ShippedUpgradesWriteTheRunsStartingValueAndThePayoutBoost) {
    struct Shipped {
        const char* name;
        const char* key;
        const char* valueAsset;
        const char* title;
    };
    for (const Shipped& s :
         {Shipped{"StartingValueUpgrade", "Upgrade_StartingValue", "StartingUnitUpgrade",
                  "Starting value"},
          Shipped{"MoneyBoostUpgrade", "Upgrade_MoneyBoost", "MoneyBoost", "Money boost"}}) {
        const auto* u = library.Find<game::UpgradeData>(s.name);
        ASSERT_NE(u, nullptr) << s.name;
        EXPECT_EQ(u->upgrade_NAME_STOREKEY, s.key);
        EXPECT_EQ(u->upgrade_visualName, s.title);
        // Pointers are compared, not contents: the upgrade writes its value into this asset, so it
        // has to be the very one found under that name.
        EXPECT_EQ(u->upgradeValueFloatData.get(),
                  library.Find<game::FloatScriptableData>(s.valueAsset));
        EXPECT_NE(u->upgradeMoneyCostFloatData.get(), nullptr);
        // Value and price are both written by the upgrade; with one asset for the two, one number
        // would overwrite the other.
        EXPECT_NE(u->upgradeMoneyCostFloatData.get(), u->upgradeValueFloatData.get());
    }
}

TEST_F(UpgradeContentTest, MenuShowsItsButtonsFromTheirLevelNumberAndAPressBuysALevel) {
    // 1600 covers the first price of 1500 and leaves 100, too little for the next price of 2500,
    // so a single press takes the button from unlocked to locked.
    game::SaveData::SetInt("MoneyData_Value", 1600);
    game::SaveData::SetInt("Upgrade_MoneyBoost_LEVEL", 2);
    BootMenu();
    EXPECT_EQ(library.Find<game::FloatScriptableData>("MoneyBoost")->Value(), 3)
        << "a hidden upgrade's value is published too";

    game::UpgradeButton& start = Upgrade("StartUpgrade");
    game::UpgradeButton& boost = Upgrade("BoostUpgrade");
    EXPECT_FALSE(boost.Displayed()) << "level number 0";
    ASSERT_TRUE(start.Displayed());
    EXPECT_EQ(Text(start.upgrade_textTitleRef), "Starting value");
    // The shown level is the stored one plus 1. Nothing is saved for this upgrade, so it stands at
    // level 0 and reads Lv.1.
    EXPECT_EQ(Text(start.upgrade_textLevelRef), "Lv.1");
    EXPECT_EQ(Price(start), "1,500$");
    EXPECT_TRUE(start.ShowsUnlocked());

    int bought = 0;
    start.onBought.AddListener([&] { ++bought; });
    // The press goes through the template's own click event instead of calling the button
    // directly, so the test also fails if the template is not wired to buy.
    start.buttonObject->GetComponent<game::ButtonHolding>()->onClickEvent.Invoke();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(library.Find<game::MoneyData>("MoneyData")->Value(), 100);
    EXPECT_EQ(library.Find<game::FloatScriptableData>("StartingUnitUpgrade")->Value(), 10);
    EXPECT_EQ(Text(start.upgrade_textLevelRef), "Lv.2");
    EXPECT_EQ(Price(start), "2,500$");
    EXPECT_FALSE(start.ShowsUnlocked());
    EXPECT_EQ(start.visualButtonsList[0]->color(), start.lockedButtonColor);
}

TEST_F(UpgradeContentTest, UpgradesWithoutKeysAssetsOfTheirOwnOrAPriceAreReportedAtLoad) {
    // Most assets break one rule each. Free's cost of 0.5 becomes 0 as a whole number and never
    // grows, while FreeFirst has no base cost but adds 10 x L², so only its first level is free.
    // SameKey breaks three rules: it repeats KeyA's key, takes V1 from NoKey, and uses V1 for both
    // value and price.
    EXPECT_FALSE(loader.Load({{"bad_upgrades.json", R"({"assets": [
      {"type": "FloatScriptableData", "name": "V1"},
      {"type": "FloatScriptableData", "name": "P1"},
      {"type": "FloatScriptableData", "name": "V2"},
      {"type": "FloatScriptableData", "name": "P2"},
      {"type": "FloatScriptableData", "name": "V3"},
      {"type": "FloatScriptableData", "name": "P3"},
      {"type": "FloatScriptableData", "name": "V4"},
      {"type": "FloatScriptableData", "name": "P4"},
      {"type": "UpgradeData", "name": "NoKey",
       "fields": {"upgradeValueFloatData": {"asset": "V1"}, "upgradeMoneyCostFloatData": {"asset": "P1"}}},
      {"type": "UpgradeData", "name": "KeyA",
       "fields": {"upgrade_NAME_STOREKEY": "Up_A", "baseMoneyCost": 100,
                  "upgradeValueFloatData": {"asset": "V2"}, "upgradeMoneyCostFloatData": {"asset": "P2"}}},
      {"type": "UpgradeData", "name": "Free",
       "fields": {"upgrade_NAME_STOREKEY": "Up_Free", "baseMoneyCost": 0.5,
                  "upgradeValueFloatData": {"asset": "V3"}, "upgradeMoneyCostFloatData": {"asset": "P3"}}},
      {"type": "UpgradeData", "name": "FreeFirst",
       "fields": {"upgrade_NAME_STOREKEY": "Up_FreeFirst", "increaseMoneyCostPerLevel": 10,
                  "upgradeValueFloatData": {"asset": "V4"}, "upgradeMoneyCostFloatData": {"asset": "P4"}}},
      {"type": "UpgradeData", "name": "SameKey",
       "fields": {"upgrade_NAME_STOREKEY": "Up_A",
                  "upgradeValueFloatData": {"asset": "V1"}, "upgradeMoneyCostFloatData": {"asset": "V1"}}}
    ]})"},
                              {"required.json", R"({"assets": [
      {"type": "UpgradeData", "name": "NoAssets", "fields": {"upgrade_NAME_STOREKEY": "Up_B"}}
    ]})"},
                              {"bad_menu.json", R"({"scene": "BadMenu", "objects": [
      {"name": "Managers", "components": [
        {"type": "UpgradeButton"}]}]})"},
                              {"bad_manager.json", R"({"scene": "BadManager", "objects": [
      {"name": "Managers", "components": [
        {"type": "UpgradeManager", "fields": {"myUpgradesDatas": [{"asset": "StartingValueUpgrade"}, null]}}]}]})"}}));
    const std::string all = testing_support::AllProblems(loader);
    // The order of the problems is not checked, only that each text occurs. The 3 after the two
    // scene file names counts rows inside the raw JSON, so reflowing those literals breaks the
    // match. The second V1 text stops before the owner's name, since both NoKey and SameKey itself
    // write that asset.
    for (const char* expected :
         {"NoKey: upgrade_NAME_STOREKEY: the key is empty",
          "SameKey: upgrade_NAME_STOREKEY: the key \"Up_A\" is also the key of upgrade "
          "'KeyA'",
          "SameKey: upgradeValueFloatData: the asset 'V1' is also written by 'NoKey'",
          "SameKey: upgradeMoneyCostFloatData: the asset 'V1' is also written by",
          "Free: increaseMoneyCostPerLevel: baseMoneyCost and increaseMoneyCostPerLevel make "
          "the price 0 at every level",
          "NoAssets: UpgradeData.upgradeValueFloatData: required",
          "NoAssets: UpgradeData.upgradeMoneyCostFloatData: required",
          "bad_manager.json:3: Managers: UpgradeManager.myUpgradesDatas[1]",
          "bad_menu.json:3: Managers: UpgradeButton.myUpgradeData: required"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    // A repeated key is blamed on the later upgrade only. The colon matters: SameKey's own message
    // mentions 'KeyA' in quotes, without one.
    EXPECT_EQ(all.find("KeyA:"), std::string::npos) << all;
    EXPECT_EQ(all.find("FreeFirst:"), std::string::npos) << "a free first level is allowed\n"
                                                         << all;
}

}  // namespace
