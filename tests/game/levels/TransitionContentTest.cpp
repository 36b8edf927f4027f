// The authored transition cover (content/game/levels/prefabs/transition_cover.json) in the game
// scene: it lifts off at the start, covers the whole view with one slide and leaves with the
// next across a reload; and the settings' wipe in the game scene: after it the reloaded scene
// reads an empty save, with nothing kept in memory from the old one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/economy/MoneyData.h"
#include "game/ending/SkinDataBank.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/levels/Reset.h"
#include "game/levels/TransitionEvents.h"
#include "game/levels/TransitionScreenManager.h"

namespace {

class TransitionContentTest : public testing_support::DataBankTest {
protected:
    engine::AssetLibrary library;
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};
    int builds = 0;

    void SetUp() override {
        DataBankTest::SetUp();
        ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"));
        ASSERT_EQ(loader.problems().size(), 0u) << testing_support::AllProblems(loader);
    }
    // The game scene, with the cover placed in it as the game's scene holds it.
    void Boot() {
        const engine::SceneDescription* scene = loader.FindScene("game");
        engine::Prefab* cover = loader.FindPrefab("TransitionCover");
        ASSERT_TRUE(scene && cover);
        engine.SetContent(testing_support::GameRegistry(), library);
        engine.SetBuildList({{"game", [this, scene, cover](engine::Engine& e) {
                                  ++builds;
                                  scene->build(e);
                                  e.Instantiate(*cover);
                              }}});
        engine::Screen::SetSize(540, 960);
        engine::Input::Simulate();
        engine.Boot(0);
    }
    engine::SceneObject* Cover() const { return engine.Find("TransitionCover/Cover"); }
    float CoverX() const {
        return Cover()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
    float CanvasWidth() const {
        return engine.Find("TransitionCover")->GetComponent<engine::Canvas>()->rect().width;
    }
    game::Reset& SceneReset() const {
        return engine::Require(engine.FindObjectOfType<game::Reset>(), "Reset in the game scene");
    }
};

TEST_F(TransitionContentTest, TheCoverLiftsAtTheStartAndWipesAcrossAReloadWithoutAJump) {
    Boot();
    ASSERT_NE(Cover(), nullptr) << "the scene starts covered";
    EXPECT_EQ(CoverX(), 0);
    const engine::Rect covered = Cover()->GetComponent<engine::RectTransform>()->rect();
    EXPECT_EQ(covered.width, CanvasWidth());
    EXPECT_TRUE(Cover()->GetComponent<engine::Image>()->raycastTarget())
        << "presses are blocked while it shows";
    engine::SceneObject* first = Cover();
    EXPECT_NEAR(StepUntil([&] { return !first->activeSelf(); }) * kFrame, 0.55f, 2 * kFrame);
    EXPECT_GE(first->GetComponent<engine::RectTransform>()->anchoredPosition().x, CanvasWidth())
        << "it slid off past the view's edge before it was hidden";

    int coveredAt = -1, frame = 0;
    const auto id = game::TransitionEvents::covered().AddListener([&] { coveredAt = frame; });
    SceneReset().RELOAD_TRANSITION();
    Step();
    ASSERT_NE(Cover(), nullptr);
    EXPECT_LE(CoverX(), -CanvasWidth()) << "it comes in from beyond the edge";
    while (builds == 1 && frame < 120) {
        ++frame;
        Step();
    }
    game::TransitionEvents::covered().RemoveListener(id);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(coveredAt, frame) << "reloaded in the frame the view was covered";
    EXPECT_NEAR((frame + 1) * kFrame, 0.45f, 2 * kFrame);
    ASSERT_NE(Cover(), nullptr) << "the new scene starts covered";
    EXPECT_EQ(CoverX(), 0) << "where the old cover ended";
    EXPECT_GT(StepUntil([&] { return Cover() == nullptr; }), 0);
}

TEST_F(TransitionContentTest, TheSettingsWipeLeavesTheReloadedSceneWithAnEmptySave) {
    using game::SaveData;
    for (const char* key :
         {"Skin_Biscuit", "Skin_Biscuit_hasInteracted", "Skin_Biscuit_justUnlocked"})
        SaveData::SetInt(key, 1);
    SaveData::SetInt("CurrentLevelID", 3);
    SaveData::SetInt("MoneyData_Value", 500);
    SaveData::SetString("publisher.consent", "granted");
    Boot();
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

    SceneReset().RESET_SAVED_SETTINGS();
    for (const char* key : {"CurrentLevelID", "MoneyData_Value", "Skin_Biscuit",
                            "Skin_Biscuit_hasInteracted", "publisher.consent"})
        EXPECT_FALSE(SaveData::Store().HasKey(key)) << key;
    Step(2);
    ASSERT_EQ(builds, 2);
    EXPECT_EQ(levelID->Value(), 0);
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 0);
    EXPECT_EQ(engine.Find("Hud/LevelText")->GetComponent<engine::TextLabel>()->text(), "Level 1");
    EXPECT_EQ(money->Value(), 0);
    EXPECT_EQ(money->VisualValue(), 0);
    EXPECT_EQ(engine.Find("Hud/MoneyCounter/Value")->GetComponent<engine::TextLabel>()->text(),
              "0");
    for (const auto& skin : catalogue->skinDatasList) {
        SCOPED_TRACE(skin->save_StoreKey);
        EXPECT_FALSE(skin->owned || skin->hasInteracted || skin->justUnlocked);
    }
}

}  // namespace

namespace {

TEST(TransitionContentChecksTest, ACoverWithoutItsClipsOrAManagerWithoutItsCanvasIsAnError) {
    struct Case {
        const char* name;
        const char* managerObject;  // components of the root beside the manager
        const char* coverComponents;
        const char* problem;
    };
    const Case cases[] = {
        {"no clip player", R"({"type": "Canvas"},)",
         R"({"type": "TransitionScreen", "fields": {"inAnimClip": "In", "outAnimClip": "Out"}})",
         "Cover/Cover: TransitionScreen: the cover plays its clips on the ClipPlayer of its "
         "object"},
        {"no out clip", R"({"type": "Canvas"},)",
         R"({"type": "ClipPlayer"}, {"type": "TransitionScreen", "fields": {"inAnimClip": "In"}})",
         "outAnimClip names no clip"},
        {"no canvas", "",
         R"({"type": "ClipPlayer"},
            {"type": "TransitionScreen", "fields": {"inAnimClip": "In", "outAnimClip": "Out"}})",
         "the manager shows its cover through the Canvas of its object, and there is none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AssetLibrary library;
        engine::ContentLoader loader(testing_support::GameRegistry(), library,
                                     {.logProblems = false});
        const std::string text = std::string(R"({"template": {"name": "Cover)") + "\", " +
                                 R"("components": [)" + c.managerObject +
                                 R"({"type": "TransitionScreenManager"}],
                                    "children": [{"name": "Cover", "components": [)" +
                                 c.coverComponents + "]}]}}";
        EXPECT_FALSE(loader.Load({{"cover.json", text}}));
        const std::string problems = testing_support::AllProblems(loader);
        EXPECT_NE(problems.find("cover.json"), std::string::npos) << problems;
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    }
}

}  // namespace
