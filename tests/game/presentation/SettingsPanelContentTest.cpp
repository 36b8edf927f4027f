// The authored settings panel: closed at start; "Reset progress" opens the confirmation,
// "Cancel" closes it, "Back" closes the panel; "Erase" is left for the scene to wire. In the game
// scene the menu's "Settings" leads there, and "Erase" wipes the save: the reloaded scene reads
// an empty one, with nothing kept in memory from the old. The player's settings: a row each,
// whose buttons change what the save holds; they survive everything but the wipe.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/GameSceneFixture.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/ending/SkinDataBank.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/Reset.h"
#include "game/presentation/PanelBehaviourBase.h"
#include "game/presentation/PlayerSettings.h"

namespace {

// Checks the authored settings panel alone, as a copy of its prefab, and inside the booted game
// scene. Part, Text and Press resolve their paths from panel, so a test has to set that pointer
// before using them. The row test reads each button's effect from the label and from SaveData, so
// a change to the label alone fails. The scene tests follow the values through reloads and the
// wipe.
class SettingsPanelContentTest : public testing_support::GameSceneTest {
protected:
    // The settings panel: a copy of the template, or the scene's.
    engine::SceneObject* panel = nullptr;

    // Find takes a slash-separated path below the panel, such as "VolumeRow/Value". A wrong path
    // throws, which gtest reports as a failure carrying that path, instead of handing a null to
    // the caller.
    engine::SceneObject& Part(const std::string& path) const {
        engine::Transform* t = panel->transform().Find(path);
        if (!t) throw std::runtime_error("the panel has no " + path);
        return t->object();
    }
    static bool Shown(const engine::SceneObject& o) {
        return o.GetComponent<engine::Canvas>()->isShown();
    }
    std::string Text(const std::string& path) const {
        return Part(path).GetComponent<engine::TextLabel>()->text();
    }
    // Invokes the button's event directly, with no pointer involved, so rows can be driven while
    // the panel is still closed.
    void Press(const std::string& path) const {
        Part(path).GetComponent<game::ButtonHolding>()->onClickEvent.Invoke();
    }
};

using game::PlayerSettings;

// Every setting away from its default.
void ChangeEverySetting() {
    // Each value must differ from the defaults the wipe test expects (1x, 80, on, off, 60), or a
    // lost setting would go unseen. EverySettingChanged checks these same numbers, so change both
    // together.
    PlayerSettings::SetSteeringSensitivity(1.5f);
    PlayerSettings::SetVolume(20);
    PlayerSettings::SetHaptics(false);
    PlayerSettings::SetReducedMotion(true);
    PlayerSettings::SetFrameRateCap(30);
}

// The comparison with 1.5 is exact, which a float can hold. Volume is also read from the save by
// its key, with -1 for a missing one, so a value held only in memory isn't enough.
testing::AssertionResult EverySettingChanged() {
    const bool kept = PlayerSettings::steeringSensitivity() == 1.5f &&
                      PlayerSettings::volume() == 20 && !PlayerSettings::haptics() &&
                      PlayerSettings::reducedMotion() && PlayerSettings::frameRateCap() == 30 &&
                      game::SaveData::GetInt(PlayerSettings::kVolumeKey, -1) == 20;
    if (kept) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a setting went back to its default";
}

TEST_F(SettingsPanelContentTest, EachRowShowsItsSettingAndItsButtonsChangeTheSave) {
    engine::Screen::SetSize(kWidth, kHeight);
    engine.SetContent(testing_support::GameRegistry(), library);
    panel = &engine.Instantiate(*loader.FindPrefab("SettingsPanel"));
    Step();
    struct Row {
        const char* path;
        const char* name;
        const char* shown;
    };
    for (const Row& r :
         {Row{"SteeringRow", "Steering", "1x"}, Row{"VolumeRow", "Volume", "80%"},
          Row{"HapticsRow", "Haptics", "On"}, Row{"ReducedMotionRow", "Reduced motion", "Off"},
          Row{"FrameRateRow", "Frame rate", "60 fps"}}) {
        EXPECT_EQ(Text(std::string(r.path) + "/Name"), r.name);
        // Rows changed in steps carry a Value label, while the on/off rows show their state on the
        // switch button, so the presence of Value picks the path.
        const std::string value =
            std::string(r.path) +
            (Part(r.path).transform().Find("Value") ? "/Value" : "/Switch/Label");
        EXPECT_EQ(Text(value), r.shown) << r.path;
    }

    // One step is 0.25: 1 goes up to 1.25, then two presses down reach 0.75, below the default.
    Press("SteeringRow/Plus");
    EXPECT_EQ(Text("SteeringRow/Value"), "1.25x");
    EXPECT_EQ(game::SaveData::GetFloat(PlayerSettings::kSteeringSensitivityKey, 0), 1.25f);
    Press("SteeringRow/Minus");
    Press("SteeringRow/Minus");
    EXPECT_EQ(Text("SteeringRow/Value"), "0.75x");
    Press("VolumeRow/Minus");
    EXPECT_EQ(Text("VolumeRow/Value"), "70%");
    EXPECT_EQ(game::SaveData::GetInt(PlayerSettings::kVolumeKey, 0), 70);
    // Switches are stored as 0 or 1. The -1 fallback tells a stored 0 apart from a key that was
    // not written.
    Press("HapticsRow/Switch");
    EXPECT_EQ(Text("HapticsRow/Switch/Label"), "Off");
    EXPECT_EQ(game::SaveData::GetInt(PlayerSettings::kHapticsKey, -1), 0);
    Press("ReducedMotionRow/Switch");
    EXPECT_EQ(Text("ReducedMotionRow/Switch/Label"), "On");
    EXPECT_EQ(game::SaveData::GetInt(PlayerSettings::kReducedMotionKey, -1), 1);
    // From 60 fps, two presses up arrive at no cap, which the save holds as 0.
    Press("FrameRateRow/Plus");
    Press("FrameRateRow/Plus");
    EXPECT_EQ(Text("FrameRateRow/Value"), "No cap");
    EXPECT_EQ(game::SaveData::GetInt(PlayerSettings::kFrameRateCapKey, -1), 0);
}

TEST_F(SettingsPanelContentTest, TheGameScenePutsTheSettingsInForceAfterTheLevelLoadersFrameRate) {
    // Both values differ from the defaults of 60 and on, and are set before the scene is built, so
    // a scene that starts with its own values fails.
    PlayerSettings::SetFrameRateCap(120);
    PlayerSettings::SetHaptics(false);
    BootGameScene();
    Step();
    EXPECT_EQ(engine::Time::targetFrameRate(), 120);
    EXPECT_FALSE(engine::Haptics::enabled());
}

TEST_F(SettingsPanelContentTest, TheSettingsSurviveEverythingButTheWipe) {
    BootGameScene();
    Step();
    // Each action looks its objects up when it runs, since an earlier entry may have rebuilt the
    // scene. The last one relies on its lambda returning void, because ASSERT_TRUE leaves by a
    // plain return; a failure there ends the lambda, not the loop.
    const std::vector<std::pair<const char*, std::function<void()>>> paths = {
        {"the scene reloaded", [&] { Find<game::Reset>().RELOAD(); }},
        {"the scene reloaded under the cover", [&] { Find<game::Reset>().RELOAD_TRANSITION(); }},
        {"the next level", [&] { game::LevelLoader::Instance()->NextLevel(); }},
        {"money paid", [&] { game::MoneyManager::Instance().AddMoney(500, false, true); }},
        {"the save's registrations forgotten", [] { game::SaveData::OnGameLoad(); }},
        {"a level played to its ending", [&] { ASSERT_TRUE(PlayToEnding()); }},
    };
    for (const auto& [what, path] : paths) {
        SCOPED_TRACE(what);
        ChangeEverySetting();
        path();
        StepSeconds(2);
        EXPECT_TRUE(EverySettingChanged());
    }

    // Listening starts after the loop, so the count covers just the wipe: five settings go back,
    // with one notice. The counter is declared before the listener that refers to it and so
    // outlives it.
    int changes = 0;
    engine::Listening<> listening;
    listening.Listen(PlayerSettings::changed(), [&] { ++changes; });
    Find<game::Reset>().RESET_SAVED_SETTINGS();
    Step(2);
    EXPECT_EQ(PlayerSettings::steeringSensitivity(), 1.0f);
    EXPECT_EQ(PlayerSettings::volume(), 80);
    EXPECT_TRUE(PlayerSettings::haptics());
    EXPECT_FALSE(PlayerSettings::reducedMotion());
    EXPECT_EQ(PlayerSettings::frameRateCap(), 60);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(engine::Haptics::enabled()) << "the defaults in force again";
    EXPECT_EQ(
        engine.Find("SettingsPanel/VolumeRow/Value")->GetComponent<engine::TextLabel>()->text(),
        "80%");
}

TEST_F(SettingsPanelContentTest, ClosedAtStartAndEachButtonOpensOrClosesItsPanel) {
    engine::Screen::SetSize(kWidth, kHeight);
    engine.SetContent(testing_support::GameRegistry(), library);
    const engine::Prefab* prefab = loader.FindPrefab("SettingsPanel");
    ASSERT_NE(prefab, nullptr);
    panel = &engine.Instantiate(*prefab);
    Step();

    engine::SceneObject& confirm = Part("Confirm");
    EXPECT_FALSE(Shown(*panel));
    // Reads the confirmation's own enabled flag, so the closed panel around it can't explain the
    // result.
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
    // Seeded before the boot, because the scene reads the save as it starts.
    SaveData::SetInt("CurrentLevelID", 3);
    SaveData::SetInt("MoneyData_Value", 500);
    // A key outside the level, money and skin data, to show that the wipe clears more than the
    // values those assets store.
    SaveData::SetString("publisher.consent", "granted");
    BootGameScene();
    Step();
    // These assets belong to the library, not the scene, so the pointers stay good across the
    // reload. For the same reason a value left in them would carry over into the new scene.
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
    // A single build means Cancel caused no reload, and the -1 fallbacks below would expose a
    // deleted key.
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
    // Checked before stepping on to the reload, because the new scene may put values of its own
    // under these keys.
    for (const char* key : {"CurrentLevelID", "MoneyData_Value", "Skin_Biscuit",
                            "Skin_Biscuit_hasInteracted", "publisher.consent"})
        EXPECT_FALSE(SaveData::Store().HasKey(key)) << key;
    Step(2);
    ASSERT_EQ(builds, 2);
    EXPECT_EQ(levelID->Value(), 0);
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 0);
    // The label counts from one, so level 0 reads as "Level 1"; the seeded 3 would give "Level 4".
    EXPECT_EQ(engine.Find("Hud/SafeArea/LevelText")->GetComponent<engine::TextLabel>()->text(),
              "Level 1");
    EXPECT_EQ(money->Value(), 0);
    // The amount on display is held apart from the real one, so both have to drop to 0.
    EXPECT_EQ(money->VisualValue(), 0);
    EXPECT_EQ(
        engine.Find("Hud/SafeArea/MoneyCounter/Value")->GetComponent<engine::TextLabel>()->text(),
        "0");
    // Goes through the whole catalogue, not just the seeded skin: with an empty save no skin is
    // owned or marked.
    for (const auto& skin : catalogue->skinDatasList) {
        SCOPED_TRACE(skin->save_StoreKey);
        EXPECT_FALSE(skin->owned || skin->hasInteracted || skin->justUnlocked);
    }
}

}  // namespace
