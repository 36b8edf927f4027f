// The authored game scene's ending, end to end: the ending stage stands past the end of the
// built level's track; reaching the end stops the runner and plays the ending; 5 s later the
// Ending state opens the ending screen with the payout, the stage gets its dog and unboxes, the
// particles burst; and the screen's Continue button wins the level.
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
#include "game/framework/DataBank.h"
#include "game/framework/SaveData.h"
#include "game/framework/UnitConversion.h"
#include "game/levels/StateTransitionManager.h"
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

    // Continue wins the level.
    game::ButtonHolding* continueButton = nullptr;
    for (game::ButtonHolding* b : engine->FindObjectsOfType<game::ButtonHolding>())
        if (b->object().name == "ContinueButton") continueButton = b;
    ASSERT_NE(continueButton, nullptr);
    continueButton->onClickEvent.Invoke();
    EXPECT_EQ(states.back(), "Win");
}

}  // namespace
