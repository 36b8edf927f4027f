// The authored game scene's ending, end to end: the ending stage stands past the end of the
// built level's track; reaching the end stops the runner and plays the ending; 5 s later the
// Ending state opens the ending screen with the payout, the stage gets its dog and unboxes, the
// particles burst; the sell-or-keep screen shows the drawn dog, and each answer moves the level
// on once, reports it completed once, and reloads the scene under the cover.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleEffect.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/GameRegistry.h"
#include "game/ending/EndingGainManager.h"
#include "game/ending/EndingManager.h"
#include "game/ending/EndingObject.h"
#include "game/ending/MatrixManager.h"
#include "game/ending/SellKeepCanvas.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/SkinManager.h"
#include "game/framework/DataBank.h"
#include "game/framework/SaveData.h"
#include "game/framework/UnitConversion.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/RecordingKit.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/TransitionEvents.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/presentation/ButtonHolding.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EndingContentTest : public ::testing::Test {
protected:
    engine::MemoryStore save;
    engine::AssetLibrary library;
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::vector<std::string> states;
    engine::ActionList<const game::FlowEvents::StateEntered&>::ListenerId entered_ = 0;

    void SetUp() override {
        game::DataBank::ClearAllStoresForTests();
        game::SaveData::SetStore(&save);
        entered_ = game::FlowEvents::stateEntered().AddListener(
            [this](const game::FlowEvents::StateEntered& e) { states.emplace_back(e.state); });
    }
    void TearDown() override {
        game::FlowEvents::stateEntered().RemoveListener(entered_);
        engine->Shutdown();
        engine.reset();
        game::SaveData::SetStore(nullptr);
        game::DataBank::ClearAllStoresForTests();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
    template <class T>
    T& Find() {
        T* found = engine->FindObjectOfType<T>();
        if (!found) throw std::runtime_error("the scene has no active component of the type");
        return *found;
    }
};

TEST_F(EndingContentTest, TheTracksEndLeadsThroughTheEndingScreenToWin) {
    ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"));
    const engine::SceneDescription* scene = loader.FindScene("game");
    ASSERT_NE(scene, nullptr);
    engine::Screen::SetSize(540, 960);
    engine->SetBuildList({*scene});
    engine::Input::Simulate();
    engine->Boot(0);
    Step();
    ASSERT_EQ(states, (std::vector<std::string>{"Menu"}));

    // The menu built the level and put the ending point past the end of its track.
    game::Player& player = *game::Player::Instance();
    game::PlayerController& controller = *game::PlayerController::Instance();
    const engine::SplinePath& track = *player.controllerFollower->path();
    game::EndingManager& point = Find<game::EndingManager>();
    const engine::SplineSample end = track.Evaluate(1.0);
    EXPECT_LT((point.transform().position() - (end.position + end.tangent * 2.0f)).magnitude(),
              1e-3f);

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
    EXPECT_LT((player.transform().position() -
               (point.transform().position() + engine::Vector3::forward()))
                  .magnitude(),
              1e-3f);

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
// owned case owns every collectible before the scene loads, so the drawn one shows as owned.
struct Answer {
    const char* name;
    const char* button;  // the ButtonHolding's object
    bool ownedBefore;
    int paidTimes;           // the payout credited once at the ending, again for a sale
    std::vector<int> flags;  // owned, answered, just unlocked after the answer
};

class EndingAnswerTest : public EndingContentTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(EndingAnswerTest, EachAnswerMovesTheLevelOnOnceAndReloadsUnderTheCover) {
    const Answer& a = GetParam();
    testing_support::RecordingKit kit;
    ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"));
    if (a.ownedBefore)
        for (const auto& skin : library.Find<game::SkinDataBank>("DogCatalogue")->skinDatasList)
            game::SaveData::SetBool(skin->save_StoreKey, true);
    engine::Screen::SetSize(540, 960);
    engine->SetBuildList({*loader.FindScene("game")});
    engine::Input::Simulate();
    engine->Boot(0);
    Step();
    game::StateTransitionManager::Instance().SetState(game::States::InGame);
    game::PlayerController::Instance()->MoveTo(0.995, false);
    while (states.back() != "Ending") Step();
    const int level = game::LevelLoader::Instance()->GetLevelNumber();
    const int paid = game::SaveData::GetInt("MoneyData_Value", 0);
    ASSERT_GT(paid, 0);

    // The screen reveals itself after the unboxing: keep or owned, and sell.
    game::SellKeepCanvas& screen = game::SellKeepCanvas::Instance();
    Step(150);
    const game::SkinData& drawn = *game::SkinManager::Instance().GetFinalSkinData();
    EXPECT_EQ(screen.nameText->text(), drawn.skinName);
    EXPECT_EQ(screen.keepButton->activeSelf(), !a.ownedBefore);
    EXPECT_EQ(screen.fakeOwnedButton->activeSelf(), a.ownedBefore);
    EXPECT_TRUE(screen.sellButton->activeSelf());

    game::ButtonHolding* button = nullptr;
    for (game::ButtonHolding* b : engine->FindObjectsOfType<game::ButtonHolding>())
        if (b->object().name == a.button) button = b;
    ASSERT_NE(button, nullptr) << a.button;
    button->onClickEvent.Invoke();
    EXPECT_EQ(states.back(), "Win");
    EXPECT_EQ(game::LevelLoader::Instance()->GetLevelNumber(), level + 1);
    EXPECT_EQ(game::SaveData::GetInt("MoneyData_Value", 0), paid * a.paidTimes);
    EXPECT_EQ(kit.Calls("LevelCompleted").size(), 1u);
    EXPECT_EQ((std::vector<int>{game::SaveData::GetInt(drawn.save_StoreKey, 0),
                                game::SaveData::GetInt(drawn.HasInteractedKey(), 0),
                                game::SaveData::GetInt(drawn.JustUnlockedKey(), 0)}),
              a.flags);
    EXPECT_FALSE(screen.sellButton->activeSelf()) << "a second press could answer again";

    // Under the cover the scene loads again, on the next level, and uncovers itself.
    int covered = 0, uncovered = 0;
    const auto c = game::TransitionEvents::covered().AddListener([&] { ++covered; });
    const auto u = game::TransitionEvents::uncovered().AddListener([&] { ++uncovered; });
    Step(180);
    game::TransitionEvents::covered().RemoveListener(c);
    game::TransitionEvents::uncovered().RemoveListener(u);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(uncovered, 1);
    EXPECT_EQ(states.back(), "Menu");
    EXPECT_EQ(kit.Calls("LevelStarted"),
              (std::vector<std::string>{"LevelStarted " + std::to_string(level),
                                        "LevelStarted " + std::to_string(level + 1)}));
    EXPECT_EQ(kit.Calls("LevelCompleted").size(), 1u) << "reported once, whatever the reload";
}

INSTANTIATE_TEST_SUITE_P(Answers, EndingAnswerTest,
                         ::testing::Values(Answer{"Keep", "KeepButton", false, 1, {1, 1, 1}},
                                           Answer{"Sell", "SellButton", false, 2, {0, 1, 0}},
                                           Answer{"Owned", "OwnedButton", true, 1, {1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
