// The floating text pool: texts go out from the top of the stack and come back onto it, a text
// is placed under its parent at the world point and pops with its default clip, the clip's end
// gives it back, and a pool with every text out warns once and shows nothing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/presentation/PoppingTextFixture.h"
#include "game/presentation/TextFeedbackPool.h"

namespace {

using game::TextFeedback;
using game::TextFeedbackPool;

// Exercises the pool through its list of waiting texts, whose back is the top of the stack.
// MakePool has to come first in a test; spawning then takes a text off the list, and the end of
// its clip or a call to BackInPool puts it back. The copies are made up front, so the pool's size
// limits how many texts can show together.
class TextFeedbackPoolTest : public testing_support::DataBankTest {
protected:
    engine::Prefab textTemplate{"TextFeedback", testing_support::PoppingText(0.5f)};
    TextFeedbackPool* pool = nullptr;

    void MakePool(int size) {
        engine.SetContent(testing_support::GameRegistry(), engine.assets());
        // The component is added before its prefab and size are assigned, so the scope holds back
        // its creation step until the function returns. Without it the pool would be filled from
        // unset fields.
        engine::Engine::CreationScope scope(engine);
        pool = &Create("Texts").AddComponent<TextFeedbackPool>();
        pool->textFeedbackPrefab = &textTemplate;
        pool->poolSize = size;
    }
    static std::string_view TextOf(const TextFeedback& t) { return t.moneyText->text(); }
};

TEST_F(TextFeedbackPoolTest, TextsGoOutFromTheTopOfTheStackAndComeBackOntoIt) {
    MakePool(3);
    ASSERT_EQ(pool->inactiveTextFeedbackList.size(), 3u);
    for (const auto& t : pool->inactiveTextFeedbackList) {
        EXPECT_FALSE(t->object().activeSelf()) << "each copy waits inactive";
        EXPECT_EQ(t->transform().parent(), &pool->transform());
    }
    TextFeedback* last = pool->inactiveTextFeedbackList.back().get();
    engine::SceneObject& gate = Create("Gate");
    // An offset parent tells world placement from local: a text at world (1, 2, 3) needs a local x
    // of -4 here.
    gate.transform().SetPosition({5, 0, 0});

    TextFeedback* shown = pool->SpawnTextFeedback({1, 2, 3}, "+10", &gate.transform());
    ASSERT_EQ(shown, last);
    EXPECT_EQ(pool->inactiveTextFeedbackList.size(), 2u);
    EXPECT_TRUE(shown->object().activeInHierarchy());
    EXPECT_EQ(TextOf(*shown), "+10");
    EXPECT_EQ(shown->transform().parent(), &gate.transform());
    EXPECT_VEC_NEAR(shown->transform().position(), engine::Vector3(1, 2, 3), 1e-5f);
    EXPECT_TRUE(shown->GetComponent<engine::ClipPlayer>()->IsPlaying("Pop"));

    // Outlasts the template's clip of 0.5 seconds.
    StepSeconds(0.6f);
    EXPECT_FALSE(shown->object().activeSelf()) << "the clip's end despawned it";
    ASSERT_EQ(pool->inactiveTextFeedbackList.size(), 3u);
    EXPECT_EQ(pool->inactiveTextFeedbackList.back().get(), shown) << "back on top";

    // With two entries the same text could be handed out twice.
    shown->Despawn();  // a second return keeps one entry
    EXPECT_EQ(pool->inactiveTextFeedbackList.size(), 3u);
}

TEST_F(TextFeedbackPoolTest, AFullPoolWarnsOnceAndShowsNothing) {
    MakePool(2);
    EXPECT_NE(pool->SpawnTextFeedback({}, "+1", nullptr), nullptr);
    EXPECT_NE(pool->SpawnTextFeedback({}, "+2", nullptr), nullptr);
    // Capturing starts here, so the log covers just the two refused spawns, which must share a
    // single warning.
    engine::LogCapture log;
    EXPECT_EQ(pool->SpawnTextFeedback({}, "+3", nullptr), nullptr);
    EXPECT_EQ(pool->SpawnTextFeedback({}, "+4", nullptr), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "TextFeedbackPool: all 2 texts are in use"));

    StepSeconds(0.6f);  // both pops end
    EXPECT_EQ(pool->inactiveTextFeedbackList.size(), 2u);
    EXPECT_NE(pool->SpawnTextFeedback({}, "+5", nullptr), nullptr);
}

TEST_F(TextFeedbackPoolTest, ATextDestroyedWithItsParentLeavesThePool) {
    MakePool(2);
    engine::SceneObject& level = Create("Level");
    TextFeedback* gone = pool->SpawnTextFeedback({}, "+1", &level.transform());
    ASSERT_NE(gone, nullptr);
    gone->object().SetActive(false);
    pool->BackInPool(*gone);  // returned early, still under the level
    engine.Destroy(level);
    Step();
    // The destroyed text was the last one returned, on top of the stack, so the spawn has to get
    // past it to the surviving copy.
    TextFeedback* next = pool->SpawnTextFeedback({}, "+2", nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(TextOf(*next), "+2");
    // One copy survives and is already out, so the next spawn fails, although the warning still
    // quotes the configured size of 2.
    engine::LogCapture log;
    EXPECT_EQ(pool->SpawnTextFeedback({}, "+3", nullptr), nullptr) << "one text left the pool";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "TextFeedbackPool: all 2 texts are in use"));
}

}  // namespace
