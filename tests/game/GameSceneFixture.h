// Tests of the shipped game scene: the game's content loaded (without a problem) for each test,
// the scene booted on a 540 x 960 portrait screen with simulated input, and helpers to press its
// buttons by name and to play a level to its ending.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/StateMachineManager.h"
#include "game/levels/state_machine/StateMachineRunner.h"
#include "game/presentation/ButtonHolding.h"
#include "game/run/PlayerController.h"

namespace testing_support {

class GameSceneTest : public DataBankTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    engine::AssetLibrary library;
    engine::ContentLoader loader{GameRegistry(), library, {.logProblems = false}};
    // How often the game scene has been built (the boot's load included).
    int builds = 0;

    void SetUp() override {
        DataBankTest::SetUp();
        ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"))
            << AllProblems(loader);
        ASSERT_EQ(loader.problems().size(), 0u) << AllProblems(loader);
    }

    // Boots the game as the app does, on the game scene, with presses reaching its UI.
    void BootGameScene() {
        const engine::SceneDescription* scene = loader.FindScene("game");
        ASSERT_NE(scene, nullptr);
        engine::Screen::SetSize(kWidth, kHeight);
        engine.AddSystem<engine::UIEventSystem>(engine, engine::Input::Simulate());
        engine.SetContent(GameRegistry(), library);
        engine.SetBuildList({{scene->name, [this, scene](engine::Engine& e) {
                                  ++builds;
                                  scene->build(e);
                              }}});
        engine.Boot(0);
    }

    // The first active component of the type.
    template <class T>
    T& Find() const {
        T* found = engine.FindObjectOfType<T>();
        if (!found) throw std::runtime_error("the scene has no active component of the type");
        return *found;
    }

    // The button on the object of this name, hidden or not; there must be exactly one.
    game::ButtonHolding& Button(const std::string& name) const {
        game::ButtonHolding* found = nullptr;
        for (game::ButtonHolding* b : engine.ComponentsOfType<game::ButtonHolding>()) {
            if (b->object().name != name) continue;
            if (found) throw std::runtime_error("more than one button on an object " + name);
            found = b;
        }
        if (!found) throw std::runtime_error("no button on an object " + name);
        return *found;
    }
    // Runs what pressing the button runs, as its wiring has it.
    void Click(const std::string& name) const { Button(name).onClickEvent.Invoke(); }
    // A finger pressed and lifted at a screen point, a frame apart, and the frame after.
    void Tap(engine::Vector2 point) {
        engine::Input::Simulate().Tap(1, point);
        Step(2);
    }
    // The text on the button's "Label".
    std::string Label(const std::string& name) const {
        const engine::Transform* label = Button(name).transform().Find("Label");
        if (!label) throw std::runtime_error(name + " has no Label");
        return label->object().GetComponent<engine::TextLabel>()->text();
    }

    // From the menu, races the last stretch of the level's track until the Ending state.
    testing::AssertionResult PlayToEnding() {
        game::StateTransitionManager& flow = game::StateTransitionManager::Instance();
        flow.SetState(game::States::InGame);
        game::PlayerController::Instance()->MoveTo(0.995, false);
        const auto* ending = flow.StateFor(game::States::Ending);
        const auto inEnding = [&] {
            const game::StateMachineRunner* runner = flow.stateMachineManager->Runner();
            return runner && runner->CurrentState() == ending;
        };
        if (StepUntil(inEnding) > 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the Ending state did not come in 10 s";
    }
};

}  // namespace testing_support
