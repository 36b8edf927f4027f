// The authored game scene's ending, end to end: the ending stage stands past the end of the
// built level's track; reaching the end stops the runner and plays the ending; 5 s later the
// Ending state opens the ending screen with the payout, the stage gets its dog and unboxes, the
// particles burst; the sell-or-keep screen shows the drawn dog, and each answer moves the level
// on once, reports it completed once, and reloads the scene under the cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSceneFixture.h"
#include "game/ending/EndingGainManager.h"
#include "game/ending/EndingManager.h"
#include "game/ending/EndingObject.h"
#include "game/ending/MatrixManager.h"
#include "game/ending/SellKeepCanvas.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/SkinManager.h"
#include "game/framework/SaveData.h"
#include "game/framework/UnitConversion.h"
#include "game/levels/CoverFixture.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/RecordingKit.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace {

class EndingContentTest : public testing_support::GameSceneTest {
protected:
    std::vector<std::string> states;
    engine::ActionList<const game::FlowEvents::StateEntered&>::ListenerId entered_ = 0;

    void SetUp() override {
        GameSceneTest::SetUp();
        entered_ = game::FlowEvents::stateEntered().AddListener(
            [this](const game::FlowEvents::StateEntered& e) { states.emplace_back(e.state); });
    }
    void TearDown() override {
        game::FlowEvents::stateEntered().RemoveListener(entered_);
        GameSceneTest::TearDown();
    }
};

TEST_F(EndingContentTest, TheTracksEndLeadsThroughTheEndingScreenToWin) {
    BootGameScene();
    Step();
    ASSERT_EQ(states, (std::vector<std::string>{"Menu"}));

    // The menu built the level and put the ending point past the end of its track.
    game::Player& player = *game::Player::Instance();
    game::PlayerController& controller = *game::PlayerController::Instance();
    const engine::SplinePath& track = *player.controllerFollower->path();
    game::EndingManager& point = Find<game::EndingManager>();
    const engine::SplineSample end = track.Evaluate(1.0);
    EXPECT_VEC_NEAR(point.transform().position(), end.position + end.tangent * 2.0f, 1e-3f);

    // The race runs from just before the end of the track.
    game::StateTransitionManager::Instance().SetState(game::States::InGame);
    controller.MoveTo(0.995, false);
    int frames = 0;
    while (controller.mainFollower->enabled() && frames++ < 120) Step();
    ASSERT_FALSE(controller.mainFollower->enabled()) << "the runner did not reach the end";
    EXPECT_FALSE(controller.enabled());
    EXPECT_FALSE(controller.canMove);
    EXPECT_TRUE(point.endingStarted());
    const engine::Transform* tag = player.transform().Find("PriceTag");
    ASSERT_NE(tag, nullptr);
    EXPECT_FALSE(tag->object().activeSelf()) << "the price tag makes way for the stage";

    Step(299);
    EXPECT_EQ(states, (std::vector<std::string>{"Menu", "InGame"})) << "5 s after the end";
    Step();
    ASSERT_EQ(states, (std::vector<std::string>{"Menu", "InGame", "Ending"}));
    EXPECT_VEC_NEAR(player.transform().position(),
                    point.transform().position() + engine::Vector3::forward(), 1e-3f);

    // The ending screen: open, the payout shown, the stage given its dog and unboxing, the
    // particles bursting.
    game::EndingGainManager& gain = Find<game::EndingGainManager>();
    EXPECT_TRUE(gain.GetComponent<engine::Canvas>()->enabled());
    const int value = player.GetplayerEvolutionUnitDataValue();
    EXPECT_EQ(gain.gainAmount, value) << "the authored boost is 1";
    EXPECT_EQ(gain.cashGainText->text(),
              "+" + game::UnitConversion::ConvertNumber(static_cast<float>(value)) + "$");
    game::EndingObject& stage = game::EndingObject::Instance();
    ASSERT_EQ(stage.objectGO->transform().childCount(), 1);
    EXPECT_EQ(stage.objectGO->transform().GetChild(0).object().name,
              player.GetCurrentObjectData()->modelTemplate->name);
    EXPECT_TRUE(game::MatrixManager::Instance().matrixParticle->isEmitting());
    Step();
    EXPECT_TRUE(stage.myAnimator->IsInState("Unlock"));
}

// The three answers as the scene wires them, on a level played to its sell-or-keep screen. The
// owned case owns every collectible before the scene loads, so the drawn one shows as owned. An
// early answer comes as soon as Keep (or Owned) has popped in, before Sell has.
struct Answer {
    const char* name;
    const char* button;  // the ButtonHolding's object
    bool ownedBefore;
    bool early;
    int paidTimes;           // the payout credited once at the ending, again for a sale
    std::vector<int> flags;  // owned, answered, just unlocked after the answer
};

class EndingAnswerTest : public EndingContentTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(EndingAnswerTest, EachAnswerMovesTheLevelOnOnceAndReloadsUnderTheCover) {
    const Answer& a = GetParam();
    testing_support::RecordingKit kit;
    if (a.ownedBefore)
        for (const auto& skin : library.Find<game::SkinDataBank>("DogCatalogue")->skinDatasList)
            game::SaveData::SetBool(skin->save_StoreKey, true);
    BootGameScene();
    Step();
    ASSERT_TRUE(PlayToEnding());
    ASSERT_EQ(states.back(), "Ending");
    const int level = game::LevelLoader::Instance()->GetLevelNumber();
    const int paid = game::SaveData::GetInt("MoneyData_Value", 0);
    ASSERT_GT(paid, 0);

    // The screen reveals itself after the unboxing: keep or owned, and sell.
    game::SellKeepCanvas& screen = game::SellKeepCanvas::Instance();
    engine::SceneObject& sell = *screen.sellButton;
    if (a.early) {
        const engine::SceneObject& first =
            a.ownedBefore ? *screen.fakeOwnedButton : *screen.keepButton;
        for (int frames = 0; !first.activeSelf() && frames < 180; ++frames) Step();
        Step(3);
        ASSERT_TRUE(first.activeInHierarchy());
        ASSERT_FALSE(sell.activeSelf()) << "Sell pops in 0.2 s after the first button";
    } else {
        Step(150);
        EXPECT_EQ(screen.keepButton->activeSelf(), !a.ownedBefore);
        EXPECT_EQ(screen.fakeOwnedButton->activeSelf(), a.ownedBefore);
        EXPECT_TRUE(sell.activeSelf());
    }
    const game::SkinData& drawn = *game::SkinManager::Instance().GetFinalSkinData();
    EXPECT_EQ(screen.nameText->text(), drawn.skinName);

    Click(a.button);
    EXPECT_EQ(states.back(), "Win");
    EXPECT_EQ(game::LevelLoader::Instance()->GetLevelNumber(), level + 1);
    EXPECT_EQ(game::SaveData::GetInt("MoneyData_Value", 0), paid * a.paidTimes);
    EXPECT_EQ(kit.Calls("LevelCompleted").size(), 1u);
    EXPECT_EQ((std::vector<int>{game::SaveData::GetInt(drawn.save_StoreKey, 0),
                                game::SaveData::GetInt(drawn.HasInteractedKey(), 0),
                                game::SaveData::GetInt(drawn.JustUnlockedKey(), 0)}),
              a.flags);

    // Under the cover the scene loads again, on the next level, and uncovers itself.
    const testing_support::CoverJournal cover;

    // A finger on Sell's place once it would have popped in, before the cover comes: nothing
    // there answers again.
    Step(24);
    EXPECT_FALSE(sell.activeInHierarchy()) << "a second press could answer again";
    Tap(sell.GetComponent<engine::RectTransform>()->screenRect().center());
    Step();
    EXPECT_EQ(game::LevelLoader::Instance()->GetLevelNumber(), level + 1);
    EXPECT_EQ(game::SaveData::GetInt("MoneyData_Value", 0), paid * a.paidTimes);
    EXPECT_EQ(kit.Calls("LevelCompleted").size(), 1u);

    Step(153);
    EXPECT_EQ(cover.covered, 1);
    EXPECT_EQ(cover.uncovered, 1);
    EXPECT_EQ(states.back(), "Menu");
    EXPECT_EQ(kit.Calls("LevelStarted"),
              (std::vector<std::string>{"LevelStarted " + std::to_string(level),
                                        "LevelStarted " + std::to_string(level + 1)}));
    EXPECT_EQ(kit.Calls("LevelCompleted").size(), 1u) << "reported once, whatever the reload";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EndingAnswerTest,
    ::testing::Values(Answer{"Keep", "KeepButton", false, false, 1, {1, 1, 1}},
                      Answer{"Sell", "SellButton", false, false, 2, {0, 1, 0}},
                      Answer{"Owned", "OwnedButton", true, false, 1, {1, 0, 0}},
                      Answer{"KeepBeforeSellShows", "KeepButton", false, true, 1, {1, 1, 1}},
                      Answer{"OwnedBeforeSellShows", "OwnedButton", true, true, 1, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
