// The authored settings panel: closed at start; "Reset progress" opens the confirmation,
// "Cancel" closes it, "Back" closes the panel; "Erase" is left for the scene to wire. In the game
// scene the menu's "Settings" leads there, and "Erase" wipes the save: the reloaded scene reads
// an empty one, with nothing kept in memory from the old.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/GameSceneFixture.h"
#include "game/economy/MoneyData.h"
#include "game/ending/SkinDataBank.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/presentation/PanelBehaviourBase.h"

namespace {

class SettingsPanelContentTest : public testing_support::GameSceneTest {
protected:
    // The settings panel: a copy of the template, or the scene's.
    engine::SceneObject* panel = nullptr;

    engine::SceneObject& Part(const std::string& path) const {
        engine::Transform* t = panel->transform().Find(path);
        if (!t) throw std::runtime_error("the panel has no " + path);
        return t->object();
    }
    static bool Shown(const engine::SceneObject& o) {
        return o.GetComponent<engine::Canvas>()->isShown();
    }
};

TEST_F(SettingsPanelContentTest, ClosedAtStartAndEachButtonOpensOrClosesItsPanel) {
    engine::Screen::SetSize(kWidth, kHeight);
    engine.SetContent(testing_support::GameRegistry(), library);
    const engine::Prefab* prefab = loader.FindPrefab("SettingsPanel");
    ASSERT_NE(prefab, nullptr);
    panel = &engine.Instantiate(*prefab);
    Step();

    engine::SceneObject& confirm = Part("Confirm");
    EXPECT_FALSE(Shown(*panel));
    EXPECT_FALSE(confirm.GetComponent<engine::Canvas>()->enabled());
    EXPECT_EQ(Part("Title").GetComponent<engine::TextLabel>()->text(), "Settings");
    EXPECT_EQ(Label("ResetButton"), "Reset progress");
    EXPECT_EQ(Label("BackButton"), "Back");
    EXPECT_EQ(Label("EraseButton"), "Erase");
    EXPECT_EQ(Label("CancelButton"), "Cancel");
    EXPECT_EQ(Button("EraseButton").onClickEvent.wiredCount(), 0u) << "the scene wires the wipe";

    panel->GetComponent<game::PanelBehaviourBase>()->Open();
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(*panel));
    EXPECT_FALSE(Shown(confirm));

    Click("ResetButton");
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(confirm));
    Click("CancelButton");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(confirm));
    EXPECT_TRUE(Shown(*panel));

    Click("BackButton");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(*panel));
}

TEST_F(SettingsPanelContentTest, TheMenusSettingsEraseLeavesTheReloadedSceneWithAnEmptySave) {
    using game::SaveData;
    for (const char* key :
         {"Skin_Biscuit", "Skin_Biscuit_hasInteracted", "Skin_Biscuit_justUnlocked"})
        SaveData::SetInt(key, 1);
    SaveData::SetInt("CurrentLevelID", 3);
    SaveData::SetInt("MoneyData_Value", 500);
    SaveData::SetString("publisher.consent", "granted");
    BootGameScene();
    Step();
    auto* levelID = library.Find<game::IntScriptableData>("LevelID");
    auto* money = library.Find<game::MoneyData>("MoneyData");
    auto* catalogue = library.Find<game::SkinDataBank>("DogCatalogue");
    ASSERT_TRUE(levelID && money && catalogue);
    ASSERT_EQ(levelID->Value(), 3);
    ASSERT_EQ(money->Value(), 500);
    auto owned = [&](const std::string& key) {
        for (const auto& skin : catalogue->skinDatasList)
            if (skin->save_StoreKey == key)
                return skin->owned && skin->hasInteracted && skin->justUnlocked;
        return false;
    };
    ASSERT_TRUE(owned("Skin_Biscuit"));

    // Settings, Reset progress, then Cancel: the confirmation closes and the save stays.
    panel = engine.Find("SettingsPanel");
    ASSERT_NE(panel, nullptr);
    engine::SceneObject& settings = *panel;
    engine::SceneObject& confirm = Part("Confirm");
    Click("SettingsButton");
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown(settings));
    Click("ResetButton");
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown(confirm));
    Click("CancelButton");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(confirm));
    EXPECT_TRUE(Shown(settings));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 3);
    EXPECT_EQ(SaveData::GetInt("MoneyData_Value", -1), 500);
    EXPECT_EQ(SaveData::GetInt("Skin_Biscuit", -1), 1);
    EXPECT_EQ(SaveData::GetString("publisher.consent", ""), "granted");

    // Reset progress again, then Erase.
    Click("ResetButton");
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown(confirm));
    Click("EraseButton");
    for (const char* key : {"CurrentLevelID", "MoneyData_Value", "Skin_Biscuit",
                            "Skin_Biscuit_hasInteracted", "publisher.consent"})
        EXPECT_FALSE(SaveData::Store().HasKey(key)) << key;
    Step(2);
    ASSERT_EQ(builds, 2);
    EXPECT_EQ(levelID->Value(), 0);
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 0);
    EXPECT_EQ(engine.Find("Hud/SafeArea/LevelText")->GetComponent<engine::TextLabel>()->text(),
              "Level 1");
    EXPECT_EQ(money->Value(), 0);
    EXPECT_EQ(money->VisualValue(), 0);
    EXPECT_EQ(
        engine.Find("Hud/SafeArea/MoneyCounter/Value")->GetComponent<engine::TextLabel>()->text(),
        "0");
    for (const auto& skin : catalogue->skinDatasList) {
        SCOPED_TRACE(skin->save_StoreKey);
        EXPECT_FALSE(skin->owned || skin->hasInteracted || skin->justUnlocked);
    }
}

}  // namespace
