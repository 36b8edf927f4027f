// The authored settings panel: closed at start; "Reset progress" opens the confirmation,
// "Cancel" closes it, "Back" closes the panel; "Erase" is left for the scene to wire.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/presentation/ButtonHolding.h"
#include "game/presentation/PanelBehaviourBase.h"

namespace {

class SettingsPanelContentTest : public testing_support::DataBankTest {
protected:
    engine::AssetLibrary library;
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};
    engine::SceneObject* panel = nullptr;

    void SetUp() override {
        DataBankTest::SetUp();
        ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"))
            << testing_support::AllProblems(loader);
        engine::Screen::SetSize(540, 960);
        engine.SetContent(testing_support::GameRegistry(), library);
        const engine::Prefab* prefab = loader.FindPrefab("SettingsPanel");
        ASSERT_NE(prefab, nullptr);
        panel = &engine.Instantiate(*prefab);
        Step();
    }

    engine::SceneObject& Part(const std::string& path) const {
        engine::Transform* t = panel->transform().Find(path);
        if (!t) throw std::runtime_error("the panel has no " + path);
        return t->object();
    }
    std::string Label(const std::string& button) const {
        return Part(button + "/Label").GetComponent<engine::TextLabel>()->text();
    }
    void Click(const std::string& button) {
        Part(button).GetComponent<game::ButtonHolding>()->onClickEvent.Invoke();
    }
    bool Shown(const engine::SceneObject& o) const {
        return o.GetComponent<engine::Canvas>()->isShown();
    }
};

TEST_F(SettingsPanelContentTest, ClosedAtStartAndEachButtonOpensOrClosesItsPanel) {
    engine::SceneObject& confirm = Part("Confirm");
    EXPECT_FALSE(Shown(*panel));
    EXPECT_FALSE(confirm.GetComponent<engine::Canvas>()->enabled());
    EXPECT_EQ(Part("Title").GetComponent<engine::TextLabel>()->text(), "Settings");
    EXPECT_EQ(Label("ResetButton"), "Reset progress");
    EXPECT_EQ(Label("BackButton"), "Back");
    EXPECT_EQ(Label("Confirm/EraseButton"), "Erase");
    EXPECT_EQ(Label("Confirm/CancelButton"), "Cancel");
    EXPECT_EQ(
        Part("Confirm/EraseButton").GetComponent<game::ButtonHolding>()->onClickEvent.wiredCount(),
        0u)
        << "the scene wires the wipe";

    panel->GetComponent<game::PanelBehaviourBase>()->Open();
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(*panel));
    EXPECT_FALSE(Shown(confirm));

    Click("ResetButton");
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(confirm));
    Click("Confirm/CancelButton");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(confirm));
    EXPECT_TRUE(Shown(*panel));

    Click("BackButton");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(*panel));
}

}  // namespace
