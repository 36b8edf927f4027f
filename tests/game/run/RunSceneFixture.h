// A run scene built in code: the value asset, the value manager, a player carrying a stage
// table with a model per stage, the price tag, the calendar label and the popup manager, plus
// gates, obstacles and pickups made on request. Tests step it frame by frame; random draws are
// seeded per test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/SecondaryMotionBone.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/economy/MoneyParticleManager.h"
#include "game/economy/MoneyPopupFixture.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/presentation/HitFXCanvas.h"
#include "game/run/CalendarTextVisual.h"
#include "game/run/DataCollectible.h"
#include "game/run/DogBoneHanded.h"
#include "game/run/DogRunningObject.h"
#include "game/run/DogVisualSystem.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/EvolutionUnitTag.h"
#include "game/run/Gate.h"
#include "game/run/ObjectData.h"
#include "game/run/ObjectDataBank.h"
#include "game/run/Obstacle.h"
#include "game/run/Player.h"

namespace testing_support {

inline const engine::Color kPositive{0.1f, 0.9f, 0.2f, 1};
inline const engine::Color kNegative{0.9f, 0.1f, 0.1f, 1};
inline const engine::Color kOff{0.4f, 0.4f, 0.4f, 1};
inline const engine::Color kNeutral{1, 1, 1, 1};

class RunSceneTest : public MoneyPopupTest {
protected:
    using Action = game::EvolutionUnitManager::evolutionUnitAction;

    game::IntScriptableData* value = nullptr;
    game::FloatScriptableData* speed = nullptr;
    game::EvolutionUnitManager* manager = nullptr;
    game::ObjectDataBank* table = nullptr;
    std::vector<game::ObjectData*> stages;
    game::Player* player = nullptr;
    engine::SceneObject* visual = nullptr;
    engine::SplinePath* track = nullptr;
    game::EvolutionUnitTag* tag = nullptr;
    engine::MeshRenderer* tagBody = nullptr;
    engine::TextLabel* tagText = nullptr;
    engine::Animator* calendarAnimator = nullptr;
    game::MoneyParticleManager* popup = nullptr;
    engine::AnimatorController* idleController_ = nullptr;  // obstacles', made on first use

    void SetUp() override {
        DataBankTest::SetUp();
        engine::Random::InitState(1234);
        engine::Haptics::ClearRecorded();
        value = &MakeAsset<game::IntScriptableData>("PlayerEvolutionUnit");
        speed = &MakeAsset<game::FloatScriptableData>("PlayerSpeed");
    }
    void TearDown() override {
        DataBankTest::TearDown();
        engine::Haptics::ClearRecorded();
    }

    // Everything but the player: manager, tag, calendar label, popup manager.
    void BuildFeedback(bool canBeNegative = false) {
        engine::Engine::CreationScope scope(engine);
        manager = &Create("Managers").AddComponent<game::EvolutionUnitManager>();
        manager->playerEvolutionUnitData = value;
        manager->canBeNegative = canBeNegative;

        engine::SceneObject& tagObject = Create("Tag");
        tagBody = &tagObject.AddComponent<engine::MeshRenderer>();
        tagText = &Create("Price", &tagObject.transform()).AddComponent<engine::TextLabel>();
        tag = &tagObject.AddComponent<game::EvolutionUnitTag>();
        tag->neutralColor = kNeutral;
        tag->positiveColor = kPositive;
        tag->negativeColor = kNegative;
        tag->meshRenderer = tagBody;
        tag->priceText = tagText;

        auto& controller = MakeAsset<engine::AnimatorController>("CalendarController", [](auto& c) {
            c.parameters = {{.name = "positive"}, {.name = "negative"}};
            c.states = {{.name = "Idle"}};
        });
        engine::SceneObject& calendar = Create("Calendar");
        calendarAnimator = &calendar.AddComponent<engine::Animator>();
        calendarAnimator->controller = &controller;
        calendar.AddComponent<game::CalendarTextVisual>().myAnimator = calendarAnimator;

        popup = &MakeMoneyPopup({"Nice!"}, {"Oops!"});
        Create("Flash").AddComponent<game::HitFXCanvas>();
    }

    // A dog model template: the DogRunningObject root with its visual system, and one ear bone.
    engine::Prefab& DogTemplate(const std::string& name) {
        return MakeAsset<engine::Prefab>(name, [](engine::Prefab& p) {
            p.builder = [](engine::SceneObject& root) {
                auto& dog = root.AddComponent<game::DogRunningObject>();
                auto& visuals = root.AddComponent<game::DogVisualSystem>();
                engine::SceneObject& ear = root.engine().CreateObject("Ear", &root.transform());
                ear.AddComponent<engine::SecondaryMotionBone>();
                visuals.myDogBoneHandedList.emplace_back(ear.AddComponent<game::DogBoneHanded>());
                dog.MyDogVisualSystem = &visuals;
            };
        });
    }

    // A stage table with one stage per threshold (the first is the lowest), each with a model:
    // `modelOf(i)` for stage i, a DogTemplate when none is given.
    void BuildTable(const std::vector<int>& thresholds,
                    const std::function<engine::Prefab&(size_t)>& modelOf = {}) {
        stages.clear();
        std::vector<game::ObjectData*> made;
        for (size_t i = 0; i < thresholds.size(); ++i) {
            engine::Prefab& model = modelOf ? modelOf(i) : DogTemplate("Dog" + std::to_string(i));
            made.push_back(
                &MakeAsset<game::ObjectData>("Stage" + std::to_string(i), [&](game::ObjectData& s) {
                    s.unitDisplay = thresholds[i];
                    s.modelTemplate = &model;
                }));
        }
        stages = made;
        table = &MakeAsset<game::ObjectDataBank>("Stages", [&](game::ObjectDataBank& t) {
            for (auto* s : made) t.objectDatasList.emplace_back(s);
            if (!made.empty()) t.lowestValueObjectData = made.front();
        });
    }

    // The player object, tagged "Player" with a box collider and a kinematic body, carrying the
    // stage models under a "Visual" child, and a straight track along +z from the origin; the
    // level's set-up (Init with the current value) runs at once unless asked not to. Its two
    // followers stay disabled, so tests move the runner themselves.
    engine::SceneObject& BuildPlayer(bool initStages = true) {
        engine::SceneObject* runner = nullptr;
        {
            engine::Engine::CreationScope scope(engine);
            track = &Create("Track").AddComponent<engine::SplinePath>();
            track->SetPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}});
            runner = &Create("Runner");
            runner->tag = "Player";
            runner->AddComponent<engine::BoxCollider>();
            runner->AddComponent<engine::PhysicsBody>().isKinematic = true;
            visual = &Create("Visual", &runner->transform());
            player = &runner->AddComponent<game::Player>();
            player->visual_parentGO = visual;
            player->playerEvolutionUnitData = value;
            player->objectDataBankRef = table;
            player->playerSpeedMax = speed;
            for (auto* follower : {&player->plainFollower, &player->controllerFollower}) {
                auto& made = runner->AddComponent<engine::SplineFollower>();
                made.SetEnabled(false);
                *follower = &made;
            }
        }
        if (initStages) player->Init(*track, value->Value());
        return *runner;
    }

    // A gate on its own trigger box at local (x, 0, z), with a panel and two labels.
    game::Gate& MakeGate(Action action, int amount, engine::Vector3 at = {0, 0, 5},
                         engine::Transform* parent = nullptr) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Gate", parent);
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::BoxCollider>().isTrigger = true;
        auto& gate = o.AddComponent<game::Gate>();
        gate._gateParameters._gateAction = action;
        gate._gateParameters._evolutionUnitValue = amount;
        gate.positiveColor = kPositive;
        gate.negativeColor = kNegative;
        gate.offColor = kOff;
        gate.squareRenderer =
            &Create("Panel", &o.transform()).AddComponent<engine::SpriteRenderer>();
        gate.topText = &Create("Top", &o.transform()).AddComponent<engine::TextLabel>();
        gate.bottomText = &Create("Bottom", &o.transform()).AddComponent<engine::TextLabel>();
        return gate;
    }

    // The obstacles' idle: a looping state and the float "offset".
    engine::AnimatorController& IdleController() {
        if (!idleController_)
            idleController_ = &MakeAsset<engine::AnimatorController>("ObstacleIdle", [](auto& c) {
                c.parameters = {{.name = "offset", .type = engine::AnimatorParameterType::Float}};
                c.states = {{.name = "Idle", .loop = true}};
            });
        return *idleController_;
    }

    // An obstacle on its own trigger box at (x, 0, z), with its idle animator.
    game::Obstacle& MakeObstacle(int malus, engine::Vector3 at = {0, 0, 5},
                                 bool withAnimator = true) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Obstacle");
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::BoxCollider>().isTrigger = true;
        auto& obstacle = o.AddComponent<game::Obstacle>();
        if (withAnimator) {
            auto& animator = o.AddComponent<engine::Animator>();
            animator.controller = &IdleController();
            obstacle.myAnimator = &animator;
        }
        obstacle.unitMalus = malus;
        obstacle.negativeColor = kNegative;
        return obstacle;
    }

    game::DataCollectible& MakePickup(game::DataCollectible::CollectibleType type,
                                      engine::Vector3 at = {0, 0, 5}) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Pickup");
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::BoxCollider>().isTrigger = true;
        auto& pickup = o.AddComponent<game::DataCollectible>();
        pickup.myType = type;
        return pickup;
    }

    // Moves the runner along +z by `step` per frame for `frames` frames.
    void Run(engine::SceneObject& runner, int frames, float step = 0.25f) {
        for (int i = 0; i < frames; ++i) {
            runner.transform().Translate({0, 0, step});
            Step();
        }
    }

    engine::SceneObject& Model(int index) const { return *player->objectModelList.at(index); }
    std::vector<int> ActiveModels() const {
        std::vector<int> out;
        for (size_t i = 0; i < player->objectModelList.size(); ++i)
            if (player->objectModelList[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    static size_t MediumPulses() {
        size_t n = 0;
        for (auto p : engine::Haptics::Recorded()) n += p == engine::HapticPulse::Medium;
        return n;
    }
};

}  // namespace testing_support
