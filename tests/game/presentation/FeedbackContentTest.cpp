// The feedback as the game's content authors it: the flash stays low and ends clear, a gate
// text pops from the shipped pool and comes back when its clip ends, an obstacle number shows
// what the hit took; and the mistakes content can make are reported at load, at their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/presentation/DamageFeedback.h"
#include "game/presentation/HitFXCanvas.h"
#include "game/presentation/TextFeedbackPool.h"
#include "game/run/RunEvents.h"

namespace {

using game::RunEvents;
using A = game::EvolutionUnitManager::evolutionUnitAction;

// Plays the real content folder's templates and checks what a player would see, so authored values
// are tested together with the code that reads them. Shipped loads that folder and returns a live
// template root, which the first two tests drive by direct calls or RunEvents while advancing
// frames by hand. ProblemsOf takes another path: it wraps a component list in a small in-memory
// template, loads it with a library and loader of its own, and returns the reported text for the
// table of mistakes to search.
class FeedbackContentTest : public testing_support::DataBankTest {
protected:
    // Declared before the loader, which is constructed from it: members are built in declaration
    // order.
    engine::AssetLibrary library;
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};

    // Loading problems mark the test failed but let it go on; a missing template throws, because
    // there is no object to return a reference to.
    engine::SceneObject& Shipped(const char* name) {
        engine.SetContent(testing_support::GameRegistry(), library);
        EXPECT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"))
            << testing_support::AllProblems(loader);
        engine::Prefab* prefab = loader.FindPrefab(name);
        if (!prefab) throw std::runtime_error(std::string("no template ") + name);
        return engine.Instantiate(*prefab);
    }
    // The problems of a template made of one object with these components, loaded on its own
    // beside a template "Helper" and an ObjectPoolRef "Numbers" it may name.
    static std::string ProblemsOf(const std::string& components) {
        engine::AssetLibrary own;
        engine::ContentLoader fresh{testing_support::GameRegistry(), own, {.logProblems = false}};
        // The components are pasted between the brackets as raw JSON, so a case writes one or more
        // component objects separated by commas.
        fresh.Load(
            {{"helper.json", R"({"template": {"name": "Helper"}})"},
             {"refs.json", R"({"type": "ObjectPoolRef", "name": "Numbers"})"},
             {"bad.json", R"({"template": {"name": "Bad", "components": [)" + components + "]}}"}});
        return testing_support::AllProblems(fresh);
    }
};

TEST_F(FeedbackContentTest, TheShippedFlashStaysLowAndEndsClear) {
    engine::SceneObject& root = Shipped("HitFlash");
    auto* flash = root.GetComponent<game::HitFXCanvas>();
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(flash->canvasGroup(), nullptr);
    flash->TemporaryHit({1, 0, 0, 1}, 0.4f);
    float peak = 0;
    // 0.4 s is 24 frames, so the loop samples the whole flash and keeps its highest alpha; the
    // Step after the loop is one frame past the end.
    for (int i = 0; i < 24; ++i) {
        Step();
        peak = std::max(peak, flash->canvasGroup()->alpha());
    }
    EXPECT_GT(peak, 0.25f);
    EXPECT_LE(peak, 0.4f);
    Step();
    EXPECT_EQ(flash->canvasGroup()->alpha(), 0.0f);
    EXPECT_FALSE(engine::CanvasGroup::BlocksRaycasts(root)) << "presses go through the flash";
}

TEST_F(FeedbackContentTest, TheShippedTextsAndNumbersPopAndComeBack) {
    engine::SceneObject& root = Shipped("RunFeedback");
    Step();
    auto& pool = game::TextFeedbackPool::Instance();
    // The shipped pool holds twelve texts; a content change to that number must be followed here
    // and in the two counts below.
    ASSERT_EQ(pool.inactiveTextFeedbackList.size(), 12u);
    // The text leaves the pool inside Invoke: the count is 11 before another frame runs.
    RunEvents::gateTaken().Invoke({.action = A::ADD, .amount = 10});
    ASSERT_EQ(pool.inactiveTextFeedbackList.size(), 11u);
    // The one shown sits at the scene root.
    game::TextFeedback* shown = nullptr;
    // The search can also meet texts still waiting in the pool, so only an active one counts as
    // shown.
    for (game::TextFeedback* t : engine.FindObjectsOfType<game::TextFeedback>())
        if (t->object().activeSelf()) shown = t;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->moneyText->text(), "+10");
    EXPECT_EQ(shown->transform().parent(), nullptr);
    StepSeconds(1);
    EXPECT_FALSE(shown->object().activeSelf());
    EXPECT_EQ(pool.inactiveTextFeedbackList.size(), 12u);

    // value and taken differ, so the label tells which one is displayed: 13, not 87.
    RunEvents::obstacleHit().Invoke({.value = 87, .malus = 2, .lateral = 0, .taken = 13});
    engine::Transform* point = root.transform().Find("NumberPoint");
    ASSERT_NE(point, nullptr);
    // The numbers made before play wait under the point; the hit shows one of them.
    game::DamageFeedback* number = nullptr;
    // number is still null at the first active child; a second active child would fail the check
    // inside the loop.
    for (int i = 0; i < point->childCount(); ++i)
        if (point->GetChild(i).object().activeSelf()) {
            EXPECT_EQ(number, nullptr) << "one number for one hit";
            number = point->GetChild(i).object().GetComponent<game::DamageFeedback>();
        }
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->numberText->text(), "13");
    StepSeconds(1.2f);
    EXPECT_FALSE(number->object().activeSelf()) << "back in its pool";
}

TEST_F(FeedbackContentTest, ContentMistakesAreReportedAtTheirComponent) {
    // problem is a fragment looked for anywhere in the reported text, so the wording around it may
    // change freely.
    struct Case {
        const char* components;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"type": "Image", "id": "i"}, {"type": "HitFXCanvas", "fields": {"blurIMG": {"ref": "i"}}})",
         "fades the CanvasGroup on its object"},
        {R"({"type": "CanvasGroup"}, {"type": "HitFXCanvas"})", "needs its blurIMG"},
        {R"({"type": "TextFeedbackPool", "fields": {"textFeedbackPrefab": null}})",
         "textFeedbackPrefab"},
        {R"({"type": "TextFeedbackPool", "fields": {"textFeedbackPrefab": {"prefab": "Helper"}, "poolSize": 0}})",
         "poolSize is how many texts"},
        {R"({"type": "TextLabel", "id": "t"}, {"type": "TextFeedback", "fields": {"moneyText": {"ref": "t"}}})",
         "ClipPlayer"},
        {R"({"type": "ObjectPool"})", "prefab"},
        {R"({"type": "ObjectPoolRefSetter", "fields": {"objectPoolRef": {"asset": "Numbers"}}})",
         "hands out the ObjectPool on its object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const std::string problems = ProblemsOf(c.components);
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        // The file name has to appear as well: a report that doesn't say where the mistake is
        // fails the case.
        EXPECT_NE(problems.find("bad.json"), std::string::npos) << problems;
    }
    // With neither a group nor an image the canvas is accepted; the first two cases show that
    // having just one of the two is reported.
    EXPECT_EQ(ProblemsOf(R"({"type": "HitFXCanvas"})"), "") << "a bare canvas is a stand-in";
}

}  // namespace
