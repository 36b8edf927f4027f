// An ending scene built in code: the run scene's player carrying a two-stage table, whose dog
// models have a pivot, two hands, a barking animator and a jiggle bone; the player's controller
// with its model child and both followers; the ending point; and the game's flow reduced to
// InGame -> Ending, run by a state machine and asked through StateTransitionManager. Every state
// made current is journalled with the frame it came in.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/SecondaryMotionBone.h"
#include "engine/core/Prefab.h"
#include "game/ending/EndingManager.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/BasicStateBehaviour.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/levels/state_machine/State.h"
#include "game/levels/state_machine/StateMachineDescription.h"
#include "game/levels/state_machine/StateMachineManager.h"
#include "game/run/PlayerController.h"
#include "game/run/RunSceneFixture.h"

namespace testing_support {

class EndingSceneTest : public RunSceneTest {
protected:
    engine::SceneObject* runner = nullptr;
    engine::SceneObject* art = nullptr;
    game::PlayerController* controller = nullptr;
    game::EndingManager* ending = nullptr;
    game::State* inGame = nullptr;
    game::State* endingState = nullptr;
    engine::AnimatorController* dogController = nullptr;
    // "<state>@<frame>" for every state made current.
    std::vector<std::string> entered;

    void SetUp() override {
        RunSceneTest::SetUp();
        enteredId_ = game::FlowEvents::stateEntered().AddListener(
            [this](const game::FlowEvents::StateEntered& e) {
                entered.push_back(std::string(e.state) + "@" +
                                  std::to_string(engine.time().frameCount));
            });
    }
    void TearDown() override {
        game::FlowEvents::stateEntered().RemoveListener(enteredId_);
        RunSceneTest::TearDown();
    }

    // A dog model: the DogRunningObject root, a "Pivot" child 1.5 above it, hands beside it, an
    // animator whose trigger "bark" leads to "Bark", and one jiggle bone under the pivot.
    engine::Prefab& EndingDogTemplate(const std::string& name) {
        if (!dogController)
            dogController = &MakeAsset<engine::AnimatorController>("DogController", [](auto& c) {
                c.parameters = {{.name = "bark"}};
                c.states = {{.name = "Run", .loop = true}, {.name = "Bark"}};
                c.transitions = {
                    {.fromAnyState = true, .to = "Bark", .conditions = {{.parameter = "bark"}}}};
            });
        engine::AnimatorController* animatorController = dogController;
        return MakeAsset<engine::Prefab>(name, [animatorController](engine::Prefab& p) {
            p.builder = [animatorController](engine::SceneObject& root) {
                engine::Engine& e = root.engine();
                auto& dog = root.AddComponent<game::DogRunningObject>();
                auto& visuals = root.AddComponent<game::DogVisualSystem>();
                auto& animator = root.AddComponent<engine::Animator>();
                animator.controller = animatorController;
                engine::SceneObject& pivot = e.CreateObject("Pivot", &root.transform());
                pivot.transform().SetLocalPosition({0, 1.5f, 0.5f});
                engine::SceneObject& ear = e.CreateObject("Ear", &pivot.transform());
                ear.AddComponent<engine::SecondaryMotionBone>();
                visuals.myDogBoneHandedList.emplace_back(ear.AddComponent<game::DogBoneHanded>());
                engine::SceneObject& right = e.CreateObject("HandRight", &root.transform());
                right.transform().SetLocalPosition({0.3f, 1.4f, 0.4f});
                engine::SceneObject& left = e.CreateObject("HandLeft", &root.transform());
                left.transform().SetLocalPosition({-0.3f, 1.4f, 0.4f});
                dog.dogPivot = &pivot;
                dog.handRight = &right;
                dog.handLeft = &left;
                dog.dogAnimator = &animator;
                dog.MyDogVisualSystem = &visuals;
            };
        });
    }

    // Two stages (thresholds 0 and 10) of ending dogs; the value starts at 12, so the second
    // one is carried.
    void BuildStages() {
        BuildTable({0, 10}, [this](size_t i) -> engine::Prefab& {
            return EndingDogTemplate("EndingDog" + std::to_string(i));
        });
        value->SetValue(12);
    }

    // The player and its controller at (1, 0, 4) facing 30 degrees right, its model yawed by 20;
    // the ending point at `point` facing `pointEuler`; the flow in InGame.
    void BuildEnding(engine::Vector3 point = {2, 0, 10}, engine::Vector3 pointEuler = {0, 90, 0}) {
        BuildStages();
        runner = &BuildPlayer();
        {
            engine::Engine::CreationScope scope(engine);
            art = &Create("Art", &runner->transform());
            art->transform().SetLocalEulerAngles({0, 20, 0});
            controller = &runner->AddComponent<game::PlayerController>();
            controller->mainFollower = player->controllerFollower;
            controller->plainFollower = player->plainFollower;
            controller->playerArtTransform = art;
            controller->canMove = true;
            player->playerController = controller;

            engine::SceneObject& point_ = Create("EndingPoint");
            point_.transform().SetPositionAndRotation(point, engine::Quaternion::Euler(pointEuler));
            ending = &point_.AddComponent<game::EndingManager>();

            auto& events = MakeAsset<game::BasicStateBehaviour>("StateEvents");
            const auto state = [&](const std::string& name) {
                return &MakeAsset<game::State>(
                    name, [&](game::State& s) { s.stateBehaviours.emplace_back(&events); });
            };
            inGame = state("InGame");
            endingState = state("Ending");
            auto& flow = MakeAsset<game::StateMachineDescription>("GameFlow", [&](auto& d) {
                d._startingState = inGame;
                d._defaultState = inGame;
                game::StateTransition t;
                t.startState = inGame;
                t.endState = endingState;
                t.transitionMode = game::TransitionMode::Manual;
                d._stateTransitions.push_back(std::move(t));
            });
            engine::SceneObject& managers = Create("Flow");
            auto& machine = managers.AddComponent<game::StateMachineManager>();
            machine.description = &flow;
            auto& requests = managers.AddComponent<game::StateTransitionManager>();
            requests.stateMachineManager = &machine;
            requests.statesBank.inGameState = inGame;
            requests.statesBank.endingState = endingState;
        }
        runner->transform().SetPositionAndRotation({1, 0, 4}, engine::Quaternion::Euler(0, 30, 0));
        Step();
        entered.clear();
    }

    game::DogRunningObject& Dog() const { return *player->_currentDogRunningObject; }
    engine::Transform& Pivot() const { return Dog().dogPivot->transform(); }
    bool EnteredEnding() const {
        for (const auto& e : entered)
            if (e.rfind("Ending@", 0) == 0) return true;
        return false;
    }

private:
    engine::ActionList<const game::FlowEvents::StateEntered&>::ListenerId enteredId_ = 0;
};

}  // namespace testing_support
