// The authored sell-or-keep panel in the game scene: built hidden, with its three buttons'
// labels; revealed by the unboxing; its sell button answers and hides itself and the owned
// button; its keep button keeps the dog and moves the level on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/ending/SellKeepCanvas.h"
#include "game/ending/SkinManager.h"
#include "game/framework/SaveData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/RecordingKit.h"
#include "game/presentation/ButtonHolding.h"

namespace {

class SellKeepContentTest : public testing_support::DataBankTest {
protected:
    testing_support::RecordingKit kit;
    engine::AssetLibrary library;
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};

    static std::string Label(const engine::SceneObject& button) {
        const engine::Transform* label = button.transform().Find("Label");
        return label ? label->object().GetComponent<engine::TextLabel>()->text() : "(no label)";
    }
    static void Click(const engine::SceneObject& button) {
        button.GetComponent<game::ButtonHolding>()->onClickEvent.Invoke();
    }
};

TEST_F(SellKeepContentTest, ThePanelStartsHiddenRevealsTheDrawnDogAndItsButtonsAnswer) {
    ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"))
        << testing_support::AllProblems(loader);
    engine::Screen::SetSize(540, 960);
    engine::Input::Simulate();
    engine.SetContent(testing_support::GameRegistry(), library);
    engine.SetBuildList({*loader.FindScene("game")});
    engine.LoadSceneNow(0);
    Step(2);

    const engine::Prefab* prefab = loader.FindPrefab("SellKeepPanel");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject& panel = engine.Instantiate(*prefab);
    Step();
    auto* screen = panel.GetComponent<game::SellKeepCanvas>();
    ASSERT_NE(screen, nullptr);
    engine::SceneObject& keep = *screen->keepButton;
    engine::SceneObject& owned = *screen->fakeOwnedButton;
    engine::SceneObject& sell = *screen->sellButton;
    engine::SceneObject& name = screen->nameText->object();
    engine::SceneObject& people = screen->fakePeopleText->object();
    for (const engine::SceneObject* o : {&keep, &owned, &sell, &name, &people})
        EXPECT_FALSE(o->activeSelf()) << o->name;
    EXPECT_EQ(Label(keep), "Keep");
    EXPECT_EQ(Label(owned), "Owned");
    EXPECT_EQ(Label(sell), "Sell");

    game::SkinManager& skins = game::SkinManager::Instance();
    skins.SetFinalSkin();
    const game::SkinData& drawn = *skins.GetFinalSkinData();
    screen->StartUnboxing();
    StepSeconds(2);
    EXPECT_EQ(screen->nameText->text(), drawn.skinName);
    for (const engine::SceneObject* o : {&keep, &sell, &name, &people})
        EXPECT_TRUE(o->activeSelf()) << o->name;
    EXPECT_FALSE(owned.activeSelf()) << "a new dog";

    Click(sell);
    EXPECT_FALSE(sell.activeSelf());
    EXPECT_FALSE(owned.activeSelf());
    EXPECT_TRUE(keep.activeSelf()) << "keeping is still open after a sale";
    EXPECT_EQ(kit.Calls("TrackDesignEvent"),
              (std::vector<std::string>{"TrackDesignEvent SellSkinOnFirstView:save_Playerpref 0"}));
    EXPECT_TRUE(kit.Calls("LevelCompleted").empty());

    game::LevelLoader& levels = *game::LevelLoader::Instance();
    const int level = levels.GetLevelNumber();
    Click(keep);
    EXPECT_FALSE(keep.activeSelf());
    EXPECT_EQ(levels.GetLevelNumber(), level + 1);
    EXPECT_EQ(game::SaveData::GetInt(drawn.save_StoreKey, 0), 1);
    EXPECT_EQ(kit.Calls("LevelCompleted").size(), 1u);
}

TEST_F(SellKeepContentTest, AScreenMissingAnElementIsAnErrorOfThatField) {
    EXPECT_FALSE(loader.Load({{"screen.json", R"({"template": {"name": "Screen", "components": [
      {"type": "TextLabel", "id": "text"},
      {"type": "SellKeepCanvas", "fields": {"nameText": {"ref": "text"},
        "fakePeopleText": {"ref": "text"}, "sellButton": null}}]}})"}}));
    const std::string problems = testing_support::AllProblems(loader);
    for (const char* field : {"sellButton", "keepButton", "fakeOwnedButton"})
        EXPECT_NE(problems.find("SellKeepCanvas." + std::string(field)), std::string::npos)
            << field << " in:\n"
            << problems;
    EXPECT_EQ(problems.find("SellKeepCanvas.nameText"), std::string::npos) << problems;
}

}  // namespace
