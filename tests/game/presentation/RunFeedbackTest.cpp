// The run's feedback end to end: a gate taken pops "+10" where the gate was, left behind as the
// runner runs on; an obstacle hit pops a damage number of what it took, under its point, that
// goes back to its pool after its delay, and no pulse beside the run's own. Nothing of it
// allocates per gate or per hit.
#include <gtest/gtest.h>

#include <vector>

#include "HeapWatch.h"
#include "engine/core/ObjectPool.h"
#include "engine/input/Haptics.h"
#include "game/GameRegistry.h"
#include "game/presentation/DamageFeedback.h"
#include "game/presentation/GateTextFeedback.h"
#include "game/presentation/HapticHandler.h"
#include "game/presentation/ObjectPoolRef.h"
#include "game/presentation/ObjectPoolRefSetter.h"
#include "game/presentation/ObstacleHitFeedback.h"
#include "game/presentation/PoppingTextFixture.h"
#include "game/presentation/TextFeedbackPool.h"
#include "game/run/RunEvents.h"
#include "game/run/RunSceneFixture.h"

namespace {

using game::RunEvents;
using game::TextFeedback;
using game::TextFeedbackPool;
using A = game::EvolutionUnitManager::evolutionUnitAction;

class RunFeedbackTest : public testing_support::RunSceneTest {
protected:
    engine::Prefab textTemplate{"TextFeedback", testing_support::PoppingText(0.8f)};
    engine::Prefab numberTemplate{"DamageNumber", [](engine::SceneObject& root) {
                                      auto& d = root.AddComponent<game::DamageFeedback>();
                                      d.numberText = &root.AddComponent<engine::TextLabel>();
                                      d.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
                                  }};
    TextFeedbackPool* texts = nullptr;
    engine::ObjectPool* numbers = nullptr;
    engine::SceneObject* runner = nullptr;
    engine::SceneObject* numberPoint = nullptr;
    engine::SceneObject* textsLeft = nullptr;
    game::ObstacleHitFeedback* hits = nullptr;

    void SetUp() override {
        RunSceneTest::SetUp();
        engine.SetContent(testing_support::GameRegistry(), engine.assets());
        BuildFeedback();
        BuildTable({0});
        value->SetValue(100);
        runner = &BuildPlayer();
        static_cast<void>(game::HapticHandler::Instance());
        auto& poolRef = MakeAsset<game::ObjectPoolRef>("DamageNumberPool");

        engine::Engine::CreationScope scope(engine);
        texts = &Create("Texts").AddComponent<TextFeedbackPool>();
        texts->textFeedbackPrefab = &textTemplate;
        texts->poolSize = 4;
        engine::SceneObject& pool = Create("DamageNumbers");
        numbers = &pool.AddComponent<engine::ObjectPool>();
        numbers->prefab = &numberTemplate;
        pool.AddComponent<game::ObjectPoolRefSetter>().objectPoolRef = &poolRef;

        textsLeft = &Create("Feedback");
        engine::SceneObject& textPoint = Create("TextPoint", &runner->transform());
        textPoint.transform().SetLocalPosition({0, 3, 2});
        auto& gates = textsLeft->AddComponent<game::GateTextFeedback>();
        gates.spawnPoint = &textPoint;
        gates.textParent = textsLeft;
        numberPoint = &Create("NumberPoint", &runner->transform());
        numberPoint->transform().SetLocalPosition({0, 4, 0});
        hits = &textsLeft->AddComponent<game::ObstacleHitFeedback>();
        hits->damageFeedbackPoolRef = &poolRef;
        hits->damageFeedbackPoint = numberPoint;
        hits->despawnDelay = 1;
    }
    TextFeedback* ShownText() const {
        for (int i = 0; i < textsLeft->transform().childCount(); ++i) {
            auto* t = textsLeft->transform().GetChild(i).object().GetComponent<TextFeedback>();
            if (t && t->object().activeSelf()) return t;
        }
        return nullptr;
    }
};

TEST_F(RunFeedbackTest, AGateTakenPopsItsAmountWhereTheGateWas) {
    MakeGate(A::ADD, 10);
    Step();
    TextFeedback* text = nullptr;
    for (int frame = 0; frame < 30 && !text; ++frame) {
        Run(*runner, 1);
        text = ShownText();
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->moneyText->text(), "+10");
    const engine::Vector3 shownAt = text->transform().position();
    EXPECT_NEAR(shownAt.y, 3.0f, 1e-4f);
    Run(*runner, 10);
    EXPECT_VEC_NEAR(text->transform().position(), shownAt, 1e-5f) << "left behind";
    StepSeconds(1);
    EXPECT_EQ(ShownText(), nullptr) << "the pop is over";
    EXPECT_EQ(texts->inactiveTextFeedbackList.size(), 4u);
}

TEST_F(RunFeedbackTest, GateTextsAreCompactSignedNumbers) {
    struct Case {
        A action;
        int amount;
        const char* text;
    };
    for (const Case& c :
         {Case{A::ADD, 10, "+10"}, Case{A::REMOVE, 5, "-5"}, Case{A::ADD, 1500, "+1.5K"},
          Case{A::MULTIPLY, 2, "x2"}, Case{A::DIVIDE, 3, "/3"}}) {
        char buffer[32];
        EXPECT_EQ(
            game::GateTextFeedback::GateText({.action = c.action, .amount = c.amount}, buffer),
            c.text);
    }
}

TEST_F(RunFeedbackTest, AnObstacleHitPopsWhatItTookAndReturnsItAfterItsDelay) {
    MakeObstacle(2);
    Step();
    engine::Haptics::SetEnabled(true);
    Step(20);  // past the haptic handler's first fifth of a second
    engine::Haptics::ClearRecorded();
    Run(*runner, 30);
    // The numbers made before play wait under the point; the hit shows one of them.
    engine::SceneObject* shown = nullptr;
    for (int i = 0; i < numberPoint->transform().childCount(); ++i)
        if (numberPoint->transform().GetChild(i).object().activeSelf()) {
            EXPECT_EQ(shown, nullptr) << "one number for one hit";
            shown = &numberPoint->transform().GetChild(i).object();
        }
    ASSERT_NE(shown, nullptr);
    engine::SceneObject& number = *shown;
    // 100 less its tenth (10) and the malus (2).
    EXPECT_EQ(number.GetComponent<game::DamageFeedback>()->numberText->text(), "12");
    // The run pulses a hit itself (the tenth and the malus, a medium each); the feedback adds
    // none of its own.
    EXPECT_EQ(engine::Haptics::Recorded(),
              (std::vector<engine::HapticPulse>{engine::HapticPulse::Medium,
                                                engine::HapticPulse::Medium}));
    StepSeconds(1.1f);
    EXPECT_FALSE(number.activeSelf());
    EXPECT_EQ(numbers->availableCount(), numbers->instanceCount()) << "all back, none made";
    EXPECT_EQ(numbers->instanceCount(), static_cast<size_t>(hits->warmNumbers));
}

TEST_F(RunFeedbackTest, ARepeatedGateTextAllocatesNothing) {
    if (!testing_support::HeapWatch::Available()) GTEST_SKIP() << "no allocation hooks here";
    const RunEvents::GateTaken gate{.action = A::ADD, .amount = 1200};
    RunEvents::gateTaken().Invoke(gate);  // the first one warms the label's room up
    StepSeconds(1);
    const uint64_t allocations = testing_support::HeapWatch::Count([&] {
        RunEvents::gateTaken().Invoke(gate);
        StepSeconds(1);  // the whole pop, to its despawn
    });
    EXPECT_EQ(allocations, 0u);
}

TEST_F(RunFeedbackTest, ARepeatedDamageNumberAllocatesNothing) {
    if (!testing_support::HeapWatch::Available()) GTEST_SKIP() << "no allocation hooks here";
    Step();  // the numbers are made before play
    const RunEvents::ObstacleHit hit{.value = 88, .malus = 2, .taken = 12};
    RunEvents::obstacleHit().Invoke(hit);  // the first one warms the tweens' room up
    StepSeconds(1.1f);
    const uint64_t allocations = testing_support::HeapWatch::Count([&] {
        RunEvents::obstacleHit().Invoke(hit);
        StepSeconds(1.1f);  // the pop, the fade and the return to the pool
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(numbers->availableCount(), numbers->instanceCount()) << "back in its pool";
}

}  // namespace
