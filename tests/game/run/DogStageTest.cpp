// Dog stages and the value tag: the stage lookup, the player's shrink-and-grow swap, the dog
// model components, the tag's flash and punch, and the calendar label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/run/RunSceneFixture.h"

namespace {

using testing_support::kNegative;
using testing_support::kNeutral;
using testing_support::kPositive;
using testing_support::RunSceneTest;

using DogStageTest = RunSceneTest;

TEST_F(DogStageTest, LookupGivesTheGreatestThresholdAtOrBelowTheValue) {
    struct Case {
        std::vector<int> thresholds;
        int value;
        int stage;
    };
    const Case cases[] = {
        {{0, 10, 50, 100}, 9, 0},   {{0, 10, 50, 100}, 10, 1},   {{0, 10, 50, 100}, 99, 2},
        {{0, 10, 50, 100}, 100, 3}, {{0, 10, 50, 100}, 5000, 3}, {{0, 10, 50, 100}, -5, 0},
        {{0, 10, 10, 100}, 10, 1},  // equal thresholds: the first in list order
        {{0, 100, 10, 50}, 60, 3},  // designer order does not matter for the answer
        {{20, 10, 50}, 15, 0},      // below the lowest stage's threshold: the lowest stage
        {{20, 10, 50}, 5, 0},       {{20, 10, 50}, 50, 2},
    };
    for (const Case& c : cases) {
        BuildTable(c.thresholds);
        table->ManualAwake();
        EXPECT_EQ(table->GetObjectInTimeline(c.value).GetIndex(), c.stage)
            << "value " << c.value << " in table of " << c.thresholds.size();
        EXPECT_EQ(table->GetLenghtOfObjectList(), static_cast<int>(c.thresholds.size()));
    }
}

TEST_F(DogStageTest, EmptyTableGivesTheLowestStageAndAMissingLowestFails) {
    BuildTable({0, 10});
    table->objectDatasList.clear();
    EXPECT_EQ(&table->GetObjectInTimeline(1000), stages[0]);
    table->lowestValueObjectData = nullptr;
    EXPECT_THROW((void)table->GetObjectInTimeline(0), engine::NullReferenceError);
}

TEST_F(DogStageTest, InitCreatesOneModelPerStageAndShowsTheStartingStage) {
    BuildFeedback();
    BuildTable({0, 10, 50, 100});
    value->SetValue(60);
    BuildPlayer();
    ASSERT_EQ(player->objectModelList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Model(i).parent(), visual);
        EXPECT_EQ(Model(i).name, "Dog" + std::to_string(i));
    }
    EXPECT_EQ(ActiveModels(), std::vector<int>{2});
    EXPECT_EQ(player->currentObjectIndex, 2);
    EXPECT_EQ(player->oldObjectIndex, -1);
    EXPECT_EQ(player->GetCurrentObjectData().get(), stages[2]);
    EXPECT_EQ(player->_currentDogRunningObject.get(),
              Model(2).GetComponent<game::DogRunningObject>());
    EXPECT_EQ(&player->GetObjectData(10), stages[1]);
    EXPECT_EQ(player->GetplayerEvolutionUnitDataValue(), 60);

    // The shown model's bones woke up; the others rest.
    auto boneOn = [&](int i) {
        return Model(i)
            .transform()
            .GetChild(0)
            .object()
            .GetComponent<engine::SecondaryMotionBone>()
            ->enabled();
    };
    EXPECT_TRUE(boneOn(2));
    EXPECT_FALSE(boneOn(0));
    EXPECT_FALSE(boneOn(3));

    // The first-active step changes nothing when the stages were already set up.
    int evolves = 0;
    player->onEvolve.AddListener([&] { ++evolves; });
    Step();
    EXPECT_EQ(evolves, 0);
    EXPECT_EQ(player->currentObjectIndex, 2);
}

TEST_F(DogStageTest, SwapShrinksTheOldModelAndGrowsTheNewOne) {
    BuildFeedback();
    BuildTable({0, 10, 50, 100});
    value->SetValue(12);
    BuildPlayer();
    Step(40);  // the first stage has grown
    ASSERT_EQ(Model(1).transform().localScale(), engine::Vector3::one());
    int evolves = 0;
    player->onEvolve.AddListener([&] {
        ++evolves;
        EXPECT_EQ(Model(3).transform().localScale(), engine::Vector3::zero()) << "grows from 0";
    });

    value->SetValue(150);  // stage 1 to 3 in one go: stage 2 is skipped
    player->SetObject(true);
    EXPECT_EQ(evolves, 1);
    EXPECT_EQ(player->oldObjectIndex, 1);
    EXPECT_EQ(player->currentObjectIndex, 3);
    EXPECT_EQ(ActiveModels(), (std::vector<int>{1, 3})) << "the old model stays while it shrinks";

    Step(15);  // 0.25 s: halfway, with out-quad easing ahead of linear
    const float shrinking = Model(1).transform().localScale().x;
    const float growing = Model(3).transform().localScale().x;
    EXPECT_NEAR(shrinking, 0.25f, 0.02f);
    EXPECT_NEAR(growing, 0.75f, 0.02f);

    Step(16);  // past 0.5 s
    EXPECT_EQ(ActiveModels(), std::vector<int>{3});
    EXPECT_EQ(Model(3).transform().localScale(), engine::Vector3::one());
    EXPECT_FALSE(Model(2).activeSelf());

    // Same stage again: nothing happens, no tween starts.
    value->SetValue(5000);
    player->SetObject(false);
    EXPECT_EQ(evolves, 1);
    EXPECT_EQ(engine::Tweens::Count(Model(3)), 0);
}

TEST_F(DogStageTest, ASwapBackWhileShrinkingKeepsTheModelShown) {
    BuildFeedback();
    BuildTable({0, 10});
    value->SetValue(0);
    BuildPlayer();
    Step(40);
    value->SetValue(10);
    player->SetObject(true);
    Step(10);
    value->SetValue(0);
    player->SetObject(true);  // back to stage 0 while it still shrinks
    Step(40);
    EXPECT_EQ(ActiveModels(), std::vector<int>{0});
    EXPECT_EQ(Model(0).transform().localScale(), engine::Vector3::one());
    EXPECT_EQ(player->currentObjectIndex, 0);
}

TEST_F(DogStageTest, AFailedSwapIsRetriedAndShowsTheDogOnceItsModelExists) {
    BuildFeedback();
    BuildTable({0, 10});
    BuildPlayer(/*initStages=*/false);
    engine::LogCapture capture;
    Step();  // the first-active step shows the first stage: logged, the step abandoned
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Init must run first"));
    // Nothing was recorded: the stage is still to be shown.
    EXPECT_EQ(player->currentObjectIndex, -1);
    EXPECT_EQ(player->oldObjectIndex, 0);
    EXPECT_THROW(player->SetObject(false), engine::IndexOutOfRangeError);
    EXPECT_EQ(player->currentObjectIndex, -1);

    // Once the models exist the same stage is shown (Init's own SetObject does it).
    player->Init(*track, 0);
    EXPECT_EQ(player->currentObjectIndex, 0);
    EXPECT_EQ(ActiveModels(), std::vector<int>{0});
    Step(40);
    EXPECT_EQ(Model(0).transform().localScale(), engine::Vector3::one());
}

TEST_F(DogStageTest, DogModelComponents) {
    BuildTable({0});
    auto& controller = MakeAsset<engine::AnimatorController>("DogController", [](auto& c) {
        c.parameters = {{.name = "idle"}, {.name = "stop"}};
        c.states = {{.name = "Run", .loop = true}, {.name = "Idle"}, {.name = "Stop"}};
        c.transitions = {
            {.fromAnyState = true, .to = "Idle", .conditions = {{.parameter = "idle"}}},
            {.fromAnyState = true, .to = "Stop", .conditions = {{.parameter = "stop"}}}};
    });
    engine::SceneObject& model = engine.Instantiate(*stages[0]->modelTemplate);
    auto* dog = model.GetComponent<game::DogRunningObject>();
    auto* bone = model.transform().GetChild(0).object().GetComponent<engine::SecondaryMotionBone>();
    EXPECT_FALSE(bone->enabled()) << "bones rest from creation";
    dog->MyDogVisualSystem->SetBoneState(true);
    EXPECT_TRUE(bone->enabled());

    auto& animator = model.AddComponent<engine::Animator>();
    animator.controller = &controller;
    animator.SetEnabled(false);
    dog->dogAnimator = &animator;
    dog->SetAnimatorState(true);
    EXPECT_TRUE(animator.enabled());
    Step();
    EXPECT_TRUE(animator.IsInState("Idle"));
    dog->SetAnimatorState(false);
    Step();
    EXPECT_TRUE(animator.IsInState("Stop"));
}

// The tag: flash colour, punch, then back to neutral.
TEST_F(DogStageTest, TagFlashesAndPunchesThenReturnsToNeutral) {
    BuildFeedback();
    EXPECT_EQ(tagBody->material().GetColor("_BaseColor"), kNeutral) << "neutral from creation";
    struct Case {
        int change;
        engine::Color flash;
    };
    for (const Case& c : {Case{-3, kNegative}, Case{0, kPositive}, Case{25, kPositive}}) {
        SCOPED_TRACE(c.change);
        tag->PriceChangeAnimation(c.change);
        Step(12);  // 0.2 s: mid-punch, colour nearly there
        const engine::Vector3 scale = tag->transform().localScale();
        EXPECT_NE(scale, engine::Vector3::one()) << "punching";
        const engine::Color mid = tagBody->material().GetColor("_BaseColor");
        EXPECT_NEAR(mid.r, c.flash.r, 0.05f);
        EXPECT_NEAR(mid.g, c.flash.g, 0.05f);
        Step(2);  // 0.233 s: the punch ended on the resting scale, the fade back began
        EXPECT_EQ(tag->transform().localScale(), engine::Vector3::one());
        Step(20);
        EXPECT_EQ(tagBody->material().GetColor("_BaseColor"), kNeutral);
    }
}

TEST_F(DogStageTest, TagChangesInQuickSuccessionNeverLeaveItBigger) {
    BuildFeedback();
    tag->transform().SetLocalScale({2, 2, 2});
    tag->OnCreate();  // resting scale as authored
    for (int i = 0; i < 5; ++i) {
        tag->PriceChangeAnimation(i % 2 == 0 ? 5 : -5);
        Step(4);
    }
    Step(40);
    EXPECT_EQ(tag->transform().localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(tagBody->material().GetColor("_BaseColor"), kNeutral);
}

TEST_F(DogStageTest, TagTextShowsTheCompactValue) {
    BuildFeedback();
    BuildTable({0});
    BuildPlayer();
    for (auto [v, text] :
         {std::pair{0, "0$"}, {999, "999$"}, {1150, "1.1K$"}, {-20, "-20$"}, {2500000, "2.5M$"}}) {
        value->SetValue(v);
        tag->SetText();
        EXPECT_EQ(tagText->text(), text);
    }
}

TEST_F(DogStageTest, CalendarLabelTogglesAndToleratesAMissingAnimator) {
    BuildFeedback();
    auto& calendar = game::CalendarTextVisual::Instance();
    calendar.TogglePositive();
    EXPECT_TRUE(calendarAnimator->GetBool("positive"));
    EXPECT_FALSE(calendarAnimator->GetBool("negative"));
    calendar.ToggleNegative();
    EXPECT_TRUE(calendarAnimator->GetBool("negative"));
    calendar.myAnimator = nullptr;
    calendar.TogglePositive();
    calendar.ToggleNegative();
}

// A change of 0: the tag flashes as a rise while the calendar label toggles negative.
TEST_F(DogStageTest, AZeroChangeFlashesPositiveButTogglesNegative) {
    BuildFeedback();
    value->SetValue(7);
    manager->UpdateEvolutionUnit(0, kPositive);
    Step(12);
    EXPECT_NEAR(tagBody->material().GetColor("_BaseColor").g, kPositive.g, 0.05f);
    EXPECT_TRUE(calendarAnimator->GetBool("negative"));
    EXPECT_FALSE(calendarAnimator->GetBool("positive"));
}

}  // namespace
