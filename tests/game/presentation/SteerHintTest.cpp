// The first level's steering hint: shown as the race starts on the first level of a fresh save,
// kept through a press that doesn't slide, gone at the first slide, and never shown again once
// the stored key says the player has steered, after a reload too.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "engine/input/InputState.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/presentation/PresentationEvents.h"
#include "game/presentation/SteerHint.h"

namespace {

using engine::Vector2;
using game::SaveData;
using game::TutorialPhases;

// The save is the fresh one DataBankTest gives each test.
class SteerHintTest : public testing_support::TutorialOverlayTest {
protected:
    engine::InputState& input = engine.AddSystem<engine::InputState>();
    game::IntScriptableData* levelID = nullptr;

    void SetUp() override {
        TutorialOverlayTest::SetUp();
        levelID = &MakeAsset<game::IntScriptableData>("LevelID");
    }
    engine::SceneObject* pointer = nullptr;

    game::SteerHint& Hint() {
        auto& hint = Create("SteerHint").AddComponent<game::SteerHint>();
        hint.levelID = levelID;
        pointer = &Create("Pointer", &hint.transform());
        pointer->SetActive(false);
        hint.pointerVisuals = pointer;
        return hint;
    }
    // The hint as the player sees it, once a fade had time to end.
    bool Visible() {
        StepSeconds(0.6f);
        return Alpha() == 1.0f;
    }
    void Drag(Vector2 from, Vector2 to) {
        input.PointerDown(1, from);
        Step();
        input.PointerMove(1, to);
        Step();
    }
};

TEST_F(SteerHintTest, ShowsOnTheFirstLevelUntilTheFirstSlide) {
    game::SteerHint& hint = Hint();
    hint.Show();
    EXPECT_TRUE(hint.shown());
    EXPECT_EQ(hintText->text(), "hold and slide to steer");
    EXPECT_TRUE(pointer->activeSelf()) << "the hand and its trail come with the hint";
    EXPECT_TRUE(Visible());
    Step(1);
    EXPECT_EQ(HintState(), "hold");

    Drag({270, 300}, {272, 300});  // a press, hardly moving
    EXPECT_TRUE(Visible());
    input.PointerMove(1, {300, 300});
    Step();
    EXPECT_FALSE(hint.shown());
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(SaveData::GetInt("Tutorial_Steered", 0), 1);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_TRUE(hints[0].shown);
    EXPECT_EQ(hints[0].phase, TutorialPhases::HOLD);
    EXPECT_FALSE(hints[1].shown);
}

TEST_F(SteerHintTest, NeverShowsAgainOnceThePlayerHasSteered) {
    game::SteerHint* hint = &Hint();
    hint->Show();
    Drag({100, 300}, {200, 300});
    ASSERT_EQ(SaveData::GetInt("Tutorial_Steered", 0), 1);
    // A reload: the scene's objects go, the save stays.
    engine.DestroyImmediate(hint->object());
    hints.clear();
    hint = &Hint();
    hint->Show();
    EXPECT_FALSE(hint->shown());
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(hints.empty());
}

TEST_F(SteerHintTest, OtherLevelsShowNothingAndARaceEndingUnsteeredHidesIt) {
    levelID->SetValue(1);
    game::SteerHint& hint = Hint();
    hint.Show();
    EXPECT_FALSE(hint.shown());
    EXPECT_FALSE(Visible());

    levelID->SetValue(0);
    hint.Show();
    EXPECT_TRUE(Visible());
    hint.Hide();
    EXPECT_FALSE(Visible());
    EXPECT_EQ(SaveData::GetInt("Tutorial_Steered", 0), 0) << "not steered yet";
    hint.Show();
    EXPECT_TRUE(Visible()) << "the next try of the first level shows it again";
}

TEST_F(SteerHintTest, ASlideWhileThePauseShowsTeachesNothing) {
    game::SteerHint& hint = Hint();
    hint.Show();
    // Held into the pause, then slid across the overlay: neither counts.
    input.PointerDown(1, {100, 300});
    Step();
    game::PresentationEvents::paused().Invoke(true);
    input.PointerMove(1, {300, 300});
    Step();
    input.PointerUp(1, {300, 300});
    Step();
    Drag({100, 300}, {300, 300});
    input.PointerUp(1, {300, 300});
    Step();
    EXPECT_TRUE(hint.shown());
    EXPECT_EQ(SaveData::GetInt("Tutorial_Steered", 0), 0);

    // Back in the race, a slide is a steer again.
    game::PresentationEvents::paused().Invoke(false);
    Drag({100, 300}, {300, 300});
    EXPECT_FALSE(hint.shown());
    EXPECT_EQ(SaveData::GetInt("Tutorial_Steered", 0), 1);
}

}  // namespace
