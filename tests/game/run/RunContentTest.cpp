// The run's authored content (content/game/run): it loads through the type registry, its stage
// table and templates are as designed, and in its test scene a player running through a row of
// gates shows the value, the tag text and the dog stage following each contact.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/GameTypes.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/UnitConversion.h"
#include "game/run/DataCollectible.h"
#include "game/run/DogCoat.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/EvolutionUnitTag.h"
#include "game/run/Gate.h"
#include "game/run/GateStatic.h"
#include "game/run/ObjectDataBank.h"
#include "game/run/Obstacle.h"
#include "game/run/Player.h"

namespace {

using testing_support::AllProblems;
using Action = game::EvolutionUnitManager::evolutionUnitAction;

// The root comes from a build-time macro, and the whole game folder below it is loaded, not just
// its run part.
const std::filesystem::path kRunContent = std::filesystem::path(PUPLINE_CONTENT_DIR) / "game";

engine::TypeRegistry& Registry() {
    return testing_support::GameRegistry();
}

class RunContentTest : public testing_support::DataBankTest {
protected:
    engine::AssetLibrary library;
    // Built from library, so it must stay declared after it: members are initialised in
    // declaration order. Problems aren't logged; the assertions in SetUp print them instead.
    engine::ContentLoader loader{Registry(), library, {.logProblems = false}};

    // The random seed is fixed before anything loads, so draws repeat from run to run. Both the
    // load's result and its problem list are checked, and a fatal failure here makes gtest skip
    // the test body, so the tests can count on loaded content.
    void SetUp() override {
        DataBankTest::SetUp();
        engine::Random::InitState(99);
        ASSERT_TRUE(loader.LoadFolder(kRunContent)) << AllProblems(loader);
        ASSERT_EQ(loader.problems().size(), 0u) << AllProblems(loader);
    }
    // The run scene with its gates, loaded as the only scene; false when the content has none.
    bool LoadRunGates() {
        const engine::SceneDescription* scene = loader.FindScene("run_gates");
        if (!scene) return false;
        // The list holds this one scene, which is why index 0 loads it. Before a dot, engine is
        // the fixture's member; before a double colon it is the namespace.
        engine.SetBuildList({*scene});
        engine.LoadSceneNow(0);
        return true;
    }
};

TEST_F(RunContentTest, StageTableHasSevenDistinctDogsWithRisingThresholds) {
    auto* table = library.Find<game::ObjectDataBank>("DogStages");
    ASSERT_NE(table, nullptr);
    // Fatal, because the list is indexed from 0 to 6 below.
    ASSERT_EQ(table->GetLenghtOfObjectList(), 7);
    // Compares addresses: the lowest stage must be the very object that opens the list, not one
    // with equal values.
    EXPECT_EQ(table->lowestValueObjectData.get(), table->objectDatasList[0].get());

    std::set<float> sizes;
    std::set<std::string> colours;
    // Starts below zero so that a first threshold of 0 passes. Each later one must be strictly
    // greater, so two equal thresholds fail.
    int previous = -1;
    for (int i = 0; i < 7; ++i) {
        game::ObjectData& stage = *table->objectDatasList[static_cast<size_t>(i)];
        EXPECT_EQ(static_cast<int>(stage.myObjectType), i);
        EXPECT_GT(stage.unitDisplay, previous);
        previous = stage.unitDisplay;
        ASSERT_TRUE(stage.modelTemplate) << stage.name;

        // The template is instantiated so that its component references are checked on a real dog.
        // The dogs are left in the scene for the frame stepped at the end.
        engine::SceneObject& dog = engine.Instantiate(*stage.modelTemplate);
        auto* running = dog.GetComponent<game::DogRunningObject>();
        ASSERT_NE(running, nullptr) << stage.name;
        ASSERT_TRUE(running->dogPivot && running->handLeft && running->handRight &&
                    running->dogAnimator && running->MyDogVisualSystem);
        EXPECT_EQ(running->MyDogVisualSystem->myDogBoneHandedList.size(), 3u);
        // Sizes are compared as exact floats, so a stage that repeats another's x scale leaves the
        // set short of seven.
        sizes.insert(running->dogPivot->transform().localScale().x);
        auto* coat = running->dogPivot->GetComponentInChildren<game::DogCoat>();
        ASSERT_NE(coat, nullptr) << stage.name;
        ASSERT_FALSE(coat->coatParts.empty());
        const engine::Color c = coat->coatParts.front()->material().color();
        // The colour becomes a text key of its three channels without alpha. The text keeps six
        // decimals, so two colours closer than that count as one.
        colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        running->SetAnimatorState(true);
    }
    EXPECT_EQ(sizes.size(), 7u) << "each stage has its own size";
    EXPECT_EQ(colours.size(), 7u) << "and its own colour";
    EXPECT_LT(*sizes.begin(), *sizes.rbegin());
    // Runs one frame with all seven dogs present and their animator state set.
    Step();
}

TEST_F(RunContentTest, TagKeepsAboveTheDogAtEveryStage) {
    ASSERT_TRUE(LoadRunGates());
    auto* value = library.Find<game::IntScriptableData>("PlayerEvolutionUnit");
    auto* table = library.Find<game::ObjectDataBank>("DogStages");
    ASSERT_TRUE(value && table);
    game::Player& player = *game::Player::Instance();
    game::EvolutionUnitTag& tag = game::EvolutionUnitTag::Instance();
    engine::SceneObject* trackObject = engine.Find("Track");
    ASSERT_NE(trackObject, nullptr);
    // The dog carried high enough that the small stages fit under the tag and the big ones
    // don't.
    player.visual_parentGO->transform().SetLocalPosition({0, 1.9f, 0.6f});
    // Read before Init, so it is the tag's height before any stage is set up; the smallest dog
    // must bring the tag back to it.
    const float restY = tag.transform().localPosition().y;
    player.Init(*trackObject->GetComponent<engine::SplinePath>(), 0);
    // Up through the stages and back down: the tag comes back down for a smaller dog.
    const int order[] = {0, 1, 2, 3, 4, 5, 6, 2, 0};
    for (int index : order) {
        SCOPED_TRACE("stage " + std::to_string(index));
        // The value is set to exactly the stage's threshold, so this also checks that reaching a
        // threshold is enough to get its stage. It must be set before SetObject, which takes no
        // stage of its own.
        value->SetValue(table->objectDatasList[static_cast<size_t>(index)]->unitDisplay);
        player.SetObject(false);
        Step(40);  // the swap and the lift end
        ASSERT_EQ(player.currentObjectIndex, index);
        engine::SceneObject& dog = *player.objectModelList[static_cast<size_t>(index)];
        // The ears and tail jiggle once the dog is shown, into the clearance but never up to
        // the tag.
        const float dogTop = game::EvolutionUnitTag::GrownTop(dog);
        const float underside = tag.meshRenderer->bounds().min.y;
        EXPECT_GT(underside, dogTop + tag.dogClearance / 2);
        const float y = tag.transform().localPosition().y;
        // Only the two ends have a fixed expectation for height: the smallest dog leaves the tag
        // at rest, the biggest lifts it by more than 0.1. The stages between are held to the gap
        // alone.
        if (index == 0) {
            EXPECT_NEAR(y, restY, 1e-3f);
        } else if (index == 6) {
            EXPECT_GT(y, restY + 0.1f);
        }
    }
}

TEST_F(RunContentTest, PlayerRunningThroughTheGatesShowsValueTagAndStage) {
    ASSERT_TRUE(LoadRunGates());

    auto* value = library.Find<game::IntScriptableData>("PlayerEvolutionUnit");
    ASSERT_NE(value, nullptr);
    game::Player& player = *game::Player::Instance();
    engine::SceneObject& runner = player.object();
    engine::TextLabel& tagText = *game::EvolutionUnitTag::Instance().priceText;
    // What the level's set-up does before the race: the track, the starting value, the stages.
    engine::SceneObject* trackObject = engine.Find("Track");
    ASSERT_NE(trackObject, nullptr);
    player.Init(*trackObject->GetComponent<engine::SplinePath>(), 30);
    ASSERT_EQ(player.objectModelList.size(), 7u);
    EXPECT_EQ(player.currentObjectIndex, 1);
    EXPECT_EQ(tagText.text(), "30$");

    // Throws when the path finds nothing, since a gtest ASSERT can't be used in a lambda that
    // returns a reference. The exception fails the test with the path in its message.
    auto gateOf = [&](const char* path) -> game::Gate& {
        engine::SceneObject* o = engine.Find(path);
        if (!o) throw std::runtime_error(std::string("no gate ") + path);
        return *o->GetComponent<game::Gate>();
    };
    struct Row {
        const char* gate;  // the one the runner steers into
        float z;
    };
    // Rows are in rising z, because the runner only ever moves forward.
    const Row rows[] = {{"Gates/Row1/LeftGate", 10},
                        {"Gates/Row2/Gate", 20},
                        {"Gates/Row3/Gate", 30},
                        {"Gates/Row4/LeftGate", 40},
                        {"Gates/Row5/LeftGate", 50}};
    Step();
    std::vector<int> values;
    std::vector<int> shownStages;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gate);
        game::Gate& gate = gateOf(row.gate);
        // Taken before the approach, as the contact changes the value inside a Step.
        const int before = value->Value();
        // Clear of the previous row, steer onto the gate (the sweeping one moves), running 15
        // units per second.
        while (runner.transform().position().z < row.z + 2) {
            engine::Vector3 p = runner.transform().position();
            // Steering starts 6 units ahead: for the row at 20 the runner keeps its x up to z 14,
            // then takes the gate's. The gate's position is read again each frame to follow one
            // that moves.
            const float x = p.z > row.z - 6 ? gate.transform().position().x : p.x;
            runner.transform().SetPosition({x, 0, p.z + 0.25f});
            // Amount and action are read before the frame that may bring the contact, so the
            // expectation rests on what the gate held going in.
            const int amount = gate.gateValue;
            const bool removes = gate._gateParameters._gateAction == Action::REMOVE;
            Step();
            if (!gate.object().activeSelf()) {
                // The value can't go below zero: with 30 before, a gate removing 40 gives -10, and
                // 0 is expected.
                int expected = removes ? before - amount : before + amount;
                EXPECT_EQ(value->Value(), expected < 0 ? 0 : expected);
                break;
            }
        }
        EXPECT_FALSE(gate.object().activeSelf()) << "the runner went through";
        // The models' scale is compared exactly with one below, which holds only once the tweens
        // are over.
        Step(40);  // the swap's tweens end
        const int v = value->Value();
        values.push_back(v);
        // The expected text goes through the same conversion, so this checks that the tag follows
        // the value, not how numbers are written.
        EXPECT_EQ(tagText.text(), game::UnitConversion::ConvertNumber(static_cast<float>(v)) + "$");
        // The expected stage is looked up from the value; the fixed stage numbers after the loop
        // keep that lookup itself honest.
        const int stage = player.GetObjectData(v).GetIndex();
        EXPECT_EQ(player.currentObjectIndex, stage);
        shownStages.push_back(stage);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(player.objectModelList[static_cast<size_t>(i)]->activeSelf(), i == stage)
                << i;
        EXPECT_EQ(player.objectModelList[static_cast<size_t>(stage)]->transform().localScale(),
                  engine::Vector3::one());
    }
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0], 50);
    // From 50, the gate's range gives 50 + 10 = 60 up to 50 + 39 = 89, so the later rows are
    // checked relative to this result.
    EXPECT_GE(values[1], 60);  // a ranged gate of 10 to 39
    EXPECT_LE(values[1], 89);
    EXPECT_EQ(values[2], values[1] + 100);
    EXPECT_EQ(values[3], values[2] + 1500);
    EXPECT_EQ(values[4], 0) << "clamped at 0";
    EXPECT_EQ(shownStages.front(), 1);
    // The value is between 1660 and 1689 here, which belongs to stage 5; the last gate then takes
    // all of it and drops the dog straight to stage 0.
    EXPECT_EQ(shownStages[3], 5);
    EXPECT_EQ(shownStages.back(), 0);
    EXPECT_EQ(tagText.text(), "0$");
}

TEST_F(RunContentTest, TheBarrierWobblesAtItsOffsetAndHitsOnceAndTheTokenHidesWhenTouched) {
    ASSERT_TRUE(LoadRunGates());
    auto* value = library.Find<game::IntScriptableData>("PlayerEvolutionUnit");
    game::Player& player = *game::Player::Instance();
    engine::SceneObject& runner = player.object();
    player.Init(*engine.Find("Track")->GetComponent<engine::SplinePath>(), 30);

    // Down the middle, between the first row's gates: a token, then a barrier.
    engine::SceneObject& token =
        engine.Instantiate(*loader.FindPrefab("PickupToken"), {0, 0, 3}, {});
    engine::SceneObject& barrier =
        engine.Instantiate(*loader.FindPrefab("ObstacleBarrier"), {0, 0, 6}, {});
    auto* pickup = token.GetComponent<game::DataCollectible>();
    auto* obstacle = barrier.GetComponentInChildren<game::Obstacle>();
    ASSERT_TRUE(pickup && obstacle);
    // Read before any frame is stepped, as the state expected below depends on it: an offset of
    // 0.4 means Wobble, while 1 or more means WobbleLate.
    const float offset = obstacle->myAnimator->GetFloat("offset");
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 2.0f);
    Step(3);
    EXPECT_TRUE(obstacle->myAnimator->IsInState(offset < 1 ? "Wobble" : "WobbleLate"));

    // At a quarter unit per frame the runner stops at 9, short of the first row of gates at 10, so
    // no gate has a part in the final value.
    while (runner.transform().position().z < 9) {
        runner.transform().Translate({0, 0, 0.25f});
        Step();
    }
    EXPECT_FALSE(token.activeSelf()) << "the token's own actions hide it";
    EXPECT_FALSE(obstacle->isObstacleActive);
    // The barrier stays visible after the hit and only its active flag is cleared, unlike the
    // token, which is hidden.
    EXPECT_TRUE(barrier.activeSelf());
    // 30 - 3 = 27, then 27 - 2 = 25. The token adds nothing to the sum, and a second hit would
    // leave less.
    EXPECT_EQ(value->Value(), 25);  // 30, less its tenth, less the malus of 2
}

}  // namespace
