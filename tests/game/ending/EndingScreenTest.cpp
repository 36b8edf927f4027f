// The ending screen's operations: the payout worked out, shown, logged and announced; the
// unboxing stage given a copy of the run's dog and its "unlock"; the particle burst held until
// asked, then cut 0.2 s after each request.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/TextLabel.h"
#include "game/ending/DogCollectingObject.h"
#include "game/ending/EndingEvents.h"
#include "game/ending/EndingGainManager.h"
#include "game/ending/EndingObject.h"
#include "game/ending/EndingSceneFixture.h"
#include "game/ending/MatrixManager.h"
#include "game/ending/SkinData.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/SkinManager.h"
#include "game/framework/StringScriptableData.h"

namespace {

using testing_support::EndingSceneTest;

// Tests the payout apart from the rest of the ending: BuildGain wires one EndingGainManager to a
// label, the fixture's shared value and a boost asset. A test sets the value and the boost, calls
// SetGain itself, then reads the result from gainAmount, the label, the log and the announcement.
// No player, stage or flow is built, so nothing here depends on the Ending state being entered.
class EndingScreenTest : public EndingSceneTest {
protected:
    game::FloatScriptableData* boost = nullptr;
    game::EndingGainManager* gain = nullptr;
    engine::TextLabel* gainText = nullptr;

    // Leaves the boost unset, so a test has to set it, and the value it needs, before calling
    // SetGain.
    void BuildGain() {
        boost = &MakeAsset<game::FloatScriptableData>("MoneyBoost");
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& panel = Create("EndingPanel");
        gainText = &Create("GainText", &panel.transform()).AddComponent<engine::TextLabel>();
        gain = &panel.AddComponent<game::EndingGainManager>();
        gain->cashGainText = gainText;
        gain->playerEvolutionUnitData = value;
        gain->moneyBoostUpgrade = boost;
    }
};

// One manager serves all the cases in turn, so each also shows that SetGain replaces the previous
// amount and text. For 1234 and 3 the stored amount is the exact 3702, while only the label
// shortens it to 3.7K.
TEST_F(EndingScreenTest, ThePayoutIsTheValueTimesTheBoostTruncatedAndShownCompact) {
    BuildGain();
    struct Case {
        int value;
        float boost;
        int amount;
        const char* text;
    };
    const Case cases[] = {
        {350, 2, 700, "+700$"},
        {1234, 3, 3702, "+3.7K$"},
        {7, 1.5f, 10, "+10$"},  // 10.5 toward zero
        {250, 1, 250, "+250$"},
        {0, 2, 0, "+0$"},
        {2000000000, 3, INT_MAX, "+2.1B$"},  // beyond the int range: saturates
    };
    // Declared before the listener whose callback captures it by reference, so it is destroyed
    // after the listener.
    std::vector<game::EndingEvents::Payout> announced;
    const engine::Listening listening(
        game::EndingEvents::payout(),
        [&](const game::EndingEvents::Payout& p) { announced.push_back(p); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        value->SetValue(c.value);
        boost->SetValue(c.boost);
        // Emptied for each case, so a size of 1 below means this SetGain announced exactly once.
        announced.clear();
        // A fresh capture per case keeps an earlier case's payout line from satisfying the check.
        engine::LogCapture log;
        gain->SetGain();
        EXPECT_EQ(gain->gainAmount, c.amount);
        EXPECT_EQ(gainText->text(), c.text);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "payout " + std::to_string(c.amount)));
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0].value, c.value);
        EXPECT_EQ(announced[0].boost, c.boost);
        EXPECT_EQ(announced[0].amount, c.amount);
    }
}

// The first call stores 40 * 2 = 80. The second would give 90 * 2 = 180 but throws on the null
// label, and gainAmount must still be 80: the amount may not be stored before the label has been
// reached.
TEST_F(EndingScreenTest, AMissingLabelLeavesTheLastPayoutAsItWas) {
    BuildGain();
    value->SetValue(40);
    boost->SetValue(2);
    gain->SetGain();
    gain->cashGainText = nullptr;
    value->SetValue(90);
    EXPECT_THROW(gain->SetGain(), engine::NullReferenceError);
    EXPECT_EQ(gain->gainAmount, 80);
}

// Builds the unboxing stage and the catalogue separately, so a test can leave the draw empty or do
// without a catalogue. Tests call BuildEnding first: it supplies the player whose dog is copied
// and sets the shared value to 12.
class UnboxingStageTest : public EndingSceneTest {
protected:
    game::EndingObject* stage = nullptr;
    engine::SceneObject* dogSpot = nullptr;
    engine::SceneObject* frame = nullptr;
    engine::Animator* stageAnimator = nullptr;

    // The catalogue the stage draws from: `skins` (empty: nothing of the player's theme).
    void BuildCatalogue(const std::vector<game::SkinData*>& skins) {
        auto& bank = MakeAsset<game::SkinDataBank>("Catalogue", [&](game::SkinDataBank& b) {
            for (game::SkinData* s : skins) b.skinDatasList.emplace_back(s);
        });
        auto& theme = MakeAsset<game::StringScriptableData>("Theme");
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& managers = Create("Skins");
        // The object stays inactive while the bank, value and theme are assigned, so SkinManager
        // does not become active with its references unset.
        managers.SetActive(false);
        auto& skinManager = managers.AddComponent<game::SkinManager>();
        skinManager.mySkinDataBank = &bank;
        // The draw reads the same value asset as the run, so BuildEnding's 12 also decides which
        // collectibles qualify.
        skinManager.playerCalendarYear = value;
        skinManager.playerCurrentThematic = &theme;
        managers.SetActive(true);
    }
    // A collectible for the values 0 to 100, whose model is a bare DogCollectingObject.
    game::SkinData& Collectible() {
        auto& model = MakeAsset<engine::Prefab>("CorgiModel", [](engine::Prefab& p) {
            p.builder = [](engine::SceneObject& root) {
                auto& dog = root.AddComponent<game::DogCollectingObject>();
                dog.dogPivot = &root;
                dog.dogAnimator = &root.AddComponent<engine::Animator>();
            };
        });
        return MakeAsset<game::SkinData>("CorgiSkin", [&](game::SkinData& s) {
            s.skinName = "Corgi";
            s.save_StoreKey = "Skin_Corgi";
            // The 12 left by BuildEnding lies within this limit, which lets the draw find the
            // collectible.
            s.endUnit = 100;
            s.dataDogCollectingObject = &model;
        });
    }

    // The stage root and the dog spot both stand away from the origin, so a dog placed by world
    // position would not pass for one placed relative to the spot. The animator rests in the
    // looping Closed state and leaves it only through the "unlock" trigger.
    void BuildStage() {
        auto& controller = MakeAsset<engine::AnimatorController>("Unboxing", [](auto& c) {
            c.parameters = {{.name = "unlock"}};
            c.states = {{.name = "Closed", .loop = true}, {.name = "Unlock"}};
            c.transitions = {
                {.fromAnyState = true, .to = "Unlock", .conditions = {{.parameter = "unlock"}}}};
        });
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& root = Create("Stage");
        root.transform().SetPosition({0, 0, 20});
        dogSpot = &Create("DogSpot", &root.transform());
        dogSpot->transform().SetLocalPosition({-1, 0.5f, 0});
        frame = &Create("Frame", &root.transform());
        stageAnimator = &root.AddComponent<engine::Animator>();
        stageAnimator->controller = &controller;
        stage = &root.AddComponent<game::EndingObject>();
        stage->objectGO = dogSpot;
        stage->frameGO = frame;
        stage->myAnimator = stageAnimator;
    }
};

TEST_F(UnboxingStageTest, ToggleCopiesTheRunsDogAndPlacesTheDrawnCollectibleBesideIt) {
    BuildEnding();
    BuildStage();
    BuildCatalogue({&Collectible()});
    Step();
    std::vector<std::string> drawn;
    const engine::Listening listening(
        game::EndingEvents::collectibleDrawn(),
        [&](const game::EndingEvents::CollectibleDrawn& d) { drawn.emplace_back(d.key); });
    // The carried stage is the second (value 12); the copy is its template's, placed as the
    // template places it, and the run's own model stays with the player.
    game::Player& p = *player;
    // The thresholds are 0 and 10, so a value of 12 carries index 1 and the copy must be
    // EndingDog1.
    ASSERT_EQ(p.currentObjectIndex, 1);
    stage->Toggle();
    ASSERT_EQ(dogSpot->transform().childCount(), 1);
    engine::SceneObject& copy = dogSpot->transform().GetChild(0).object();
    EXPECT_EQ(copy.name, "EndingDog1");
    EXPECT_NE(&copy, p.objectModelList.at(1).get());
    // Local zero puts the copy at (-1, 0.5, 20) in the world. A copy left at the world origin
    // would read (1, -0.5, -20) here.
    EXPECT_VEC_NEAR(copy.transform().localPosition(), engine::Vector3::zero(), 1e-5f);
    EXPECT_VEC_NEAR(copy.transform().localScale(), engine::Vector3::one(), 1e-5f);
    EXPECT_NE(copy.GetComponent<game::DogRunningObject>(), nullptr);
    ASSERT_EQ(frame->transform().childCount(), 1);
    EXPECT_NE(frame->transform().GetChild(0).object().GetComponent<game::DogCollectingObject>(),
              nullptr);
    EXPECT_EQ(drawn, std::vector<std::string>{"Skin_Corgi"});

    // Each call adds another copy of both; they stay until the scene goes.
    stage->Toggle();
    // A frame passes before counting, so a removal put off to the end of the frame would show as a
    // lower count.
    Step();
    EXPECT_EQ(dogSpot->transform().childCount(), 2);
    EXPECT_EQ(frame->transform().childCount(), 2);
}

// An empty catalogue makes Toggle log an error instead of throwing, and the run's dog is still
// copied.
TEST_F(UnboxingStageTest, WithNothingToDrawTheRunsDogStandsAlone) {
    BuildEnding();
    BuildStage();
    BuildCatalogue({});
    Step();
    {
        engine::LogCapture log;
        stage->Toggle();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DOG"));
    }
    EXPECT_EQ(dogSpot->transform().childCount(), 1);
    EXPECT_EQ(frame->transform().childCount(), 0);
    stage->TriggerAnimationUnboxing();  // the ending goes on
    Step();
    EXPECT_TRUE(stageAnimator->IsInState("Unlock"));
}

// Works without a catalogue, since triggering the unboxing draws nothing. The listener is removed
// before the frame advances, so the announcement has to come from within the call, while the
// animator is checked only after a Step.
TEST_F(UnboxingStageTest, TheUnboxingPlaysUnlockAndIsAnnounced) {
    BuildEnding();
    BuildStage();
    Step();
    int announced = 0;
    const auto id = game::EndingEvents::unboxing().AddListener([&] { ++announced; });
    stage->TriggerAnimationUnboxing();
    game::EndingEvents::unboxing().RemoveListener(id);
    EXPECT_EQ(announced, 1);
    Step();
    EXPECT_TRUE(stageAnimator->IsInState("Unlock"));
}

// Needs only the engine, so it skips the player and flow of the ending scenes. Twelve steps make
// the 0.2 s of a burst, which is 60 frames a second.
class MatrixManagerTest : public testing_support::EngineTest {
protected:
    engine::ParticleEffect* effect = nullptr;
    game::MatrixManager* matrix = nullptr;

    // An effect that would play as soon as it is enabled, and the manager beside it.
    void Build() {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Matrix");
        effect = &o.AddComponent<engine::ParticleEffect>();
        effect->playOnAwake = true;
        // At 120 a second this is about 2 particles a frame, or some 24 in a 0.2 s burst. With a
        // lifetime of 2 s, they outlast the emission and can still be counted after the stop.
        effect->emissionRate = 120;
        effect->startLifetime = 2;
        matrix = &o.AddComponent<game::MatrixManager>();
        matrix->matrixParticle = effect;
    }
};

// Thirty frames are 0.5 s, long enough for about 60 particles had playOnAwake taken effect.
TEST_F(MatrixManagerTest, NothingPlaysBeforeTheFirstToggle) {
    Build();
    Step(30);
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_EQ(effect->particleCount(), 0u);
}

TEST_F(MatrixManagerTest, EachToggleStopsTheEmission0_2sLaterCuttingShortASecondOne) {
    Build();
    Step();
    matrix->Toggle();
    EXPECT_TRUE(effect->isEmitting());
    // Frame 11 of 12, the last one on which the burst must still be emitting; the next Step
    // reaches the stop.
    Step(11);
    EXPECT_TRUE(effect->isEmitting());
    Step();  // 0.2 s
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_GT(effect->particleCount(), 0u) << "what was emitted lives out";

    // A second burst 0.1 s into the first: the first routine's stop ends both.
    Step(60);
    matrix->Toggle();
    Step(6);
    matrix->Toggle();
    EXPECT_TRUE(effect->isEmitting());
    Step(6);  // 0.2 s after the first of the two
    EXPECT_FALSE(effect->isEmitting());
    Step(6);
    EXPECT_FALSE(effect->isEmitting());
    Step(6);  // the second one's stop finds nothing to stop
    EXPECT_FALSE(effect->isEmitting());
}

// The capture opens before the creation scope and is read after it closes, so it covers errors
// logged at either end. The failure must reach the log exactly once and must not escape as an
// exception.
TEST_F(MatrixManagerTest, WithoutAnEffectTheCreationFails) {
    engine::LogCapture log;
    {
        engine::Engine::CreationScope scope(engine);
        Create("Matrix").AddComponent<game::MatrixManager>();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
