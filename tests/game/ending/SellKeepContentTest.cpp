// The authored sell-or-keep panel on its own, beside a skin manager with the shipped catalogue:
// built hidden, with its three buttons' labels and no answer of its own (the scene wires them);
// the unboxing reveals the drawn dog's name, Keep, Sell and the share line in turn; and on a
// portrait screen each element sits where it was authored, above the advert banner, none over
// another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameSceneFixture.h"
#include "game/ending/SellKeepCanvas.h"
#include "game/ending/SkinManager.h"

namespace {

class SellKeepContentTest : public testing_support::GameSceneTest {
protected:
    game::SellKeepCanvas* screen = nullptr;

    // The panel, and the skin manager its unboxing reads, as a scene of their own.
    void BuildPanel() {
        ASSERT_TRUE(loader.Load({{"unboxing.json", R"({"scene": "unboxing", "objects": [
          {"name": "Skins", "components": [{"type": "SkinManager", "fields": {
            "mySkinDataBank": {"asset": "DogCatalogue"},
            "playerCalendarYear": {"asset": "PlayerEvolutionUnit"},
            "playerCurrentThematic": {"asset": "PlayerThematic"}}}]},
          {"prefab": "SellKeepPanel", "name": "SellKeepPanel"}]})"}}))
            << testing_support::AllProblems(loader);
        engine::Screen::SetSize(kWidth, kHeight);
        engine.SetContent(testing_support::GameRegistry(), library);
        engine.SetBuildList({*loader.FindScene("unboxing")});
        engine.Boot(0);
        Step();
        screen = &Find<game::SellKeepCanvas>();
    }
    std::vector<engine::SceneObject*> Elements() const {
        return {&screen->nameText->object(), screen->keepButton.get(),
                screen->fakeOwnedButton.get(), screen->sellButton.get(),
                &screen->fakePeopleText->object()};
    }
    // Which of name, keep, owned, sell and share line are active.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const engine::SceneObject* o : Elements()) shown.push_back(o->activeInHierarchy());
        return shown;
    }
};

TEST_F(SellKeepContentTest, BuiltHiddenWithTheButtonsLabelledAndTheAnswersLeftToTheScene) {
    BuildPanel();
    EXPECT_EQ(Shown(), std::vector<bool>(5, false));
    EXPECT_EQ(Label("KeepButton"), "Keep");
    EXPECT_EQ(Label("OwnedButton"), "Owned");
    EXPECT_EQ(Label("SellButton"), "Sell");
    for (const char* button : {"KeepButton", "OwnedButton", "SellButton"})
        EXPECT_EQ(Button(button).onClickEvent.wiredCount(), 0u) << button;
}

TEST_F(SellKeepContentTest, TheUnboxingRevealsTheNameKeepSellAndTheShareInTurn) {
    BuildPanel();
    game::SkinManager& skins = game::SkinManager::Instance();
    skins.SetFinalSkin();
    const game::SkinData& drawn = *skins.GetFinalSkinData();
    screen->StartUnboxing();
    EXPECT_EQ(screen->nameText->text(), drawn.skinName);
    EXPECT_EQ(screen->fakePeopleText->text(),
              std::to_string(drawn.peopleOwningPercentage) + "% OF PEOPLE DISCOVERED THIS ITEM");
    struct Moment {
        float seconds;  // since the unboxing began
        std::vector<bool> shown;
    };
    const Moment moments[] = {
        {0.3f, {true, false, false, false, false}},
        {0.5f, {true, true, false, false, false}},
        {0.7f, {true, true, false, true, false}},
        {0.9f, {true, true, false, true, true}},
    };
    float at = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.seconds);
        StepSeconds(m.seconds - at);
        at = m.seconds;
        EXPECT_EQ(Shown(), m.shown);
    }
}

TEST_F(SellKeepContentTest, EachElementSitsAtItsAnchorOnTheScreenAndNoneOverlapsAnother) {
    BuildPanel();
    const engine::Rect screenArea(0, 0, kWidth, kHeight);
    const engine::SceneObject& buttons = screen->keepButton->transform().parent()->object();
    EXPECT_EQ(buttons.name, "Buttons");
    const engine::Rect spanned = buttons.GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_EQ(spanned.min(), screenArea.min()) << "the buttons lie out on the whole screen";
    EXPECT_EQ(spanned.size(), screenArea.size());

    // The authored places, as fractions of the screen, and sizes in the canvas's 1080 x 1920.
    struct Place {
        const char* name;
        float y;
        engine::Vector2 size;
    };
    const Place places[] = {{"Name", 0.7f, {1000, 160}},
                            {"KeepButton", 0.25f, {560, 160}},
                            {"OwnedButton", 0.25f, {560, 160}},
                            {"SellButton", 0.14f, {480, 140}},
                            {"People", 0.37f, {1000, 80}}};
    const float scale = screenArea.width / 1080;
    std::vector<engine::Rect> rects;
    for (const engine::SceneObject* o : Elements())
        rects.push_back(o->GetComponent<engine::RectTransform>()->screenRect());
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(places[i].name);
        EXPECT_EQ(Elements()[i]->name, places[i].name);
        EXPECT_NEAR(rects[i].center().x, screenArea.center().x, 1e-3f);
        EXPECT_NEAR(rects[i].center().y, screenArea.yMin() + places[i].y * screenArea.height,
                    1e-3f);
        EXPECT_NEAR(rects[i].width, places[i].size.x * scale, 1e-3f);
        EXPECT_NEAR(rects[i].height, places[i].size.y * scale, 1e-3f);
        EXPECT_GT(rects[i].yMin(), 0.08f * kHeight) << "clear of the advert banner";
    }
    // Keep and Owned share their place, one shown at a time.
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            if (i == 1 && j == 2) continue;
            EXPECT_FALSE(rects[i].Overlaps(rects[j])) << places[i].name << ", " << places[j].name;
        }
    }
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
