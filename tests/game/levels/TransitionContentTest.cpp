// The authored transition cover (content/game/levels/prefabs/transition_cover.json) as the game
// scene holds it: it lifts off at the start, covers the whole view with one slide and leaves with
// the next across a reload.
#include <gtest/gtest.h>

#include <string>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/ActionList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameRegistry.h"
#include "game/GameSceneFixture.h"
#include "game/levels/Reset.h"
#include "game/levels/TransitionEvents.h"
#include "game/levels/TransitionScreenManager.h"

namespace {

// Boots the authored game scene and follows its cover through one whole cycle: lifting at the
// start, coming in for a reload, and lifting again in the rebuilt scene. The helpers look the
// objects up anew on each call, because a reload replaces them. Time is measured by counting
// frames until a condition holds. A separate set of checks loads small broken covers from JSON
// text and expects the loader to refuse each one and say why.
class TransitionContentTest : public testing_support::GameSceneTest {
protected:
    engine::SceneObject* Cover() const { return engine.Find("TransitionCover/Cover"); }
    // Needs a cover that is showing, since the look-up gives null once the cover is hidden.
    float CoverX() const {
        return Cover()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
    float CanvasWidth() const {
        return engine.Find("TransitionCover")->GetComponent<engine::Canvas>()->rect().width;
    }
    game::Reset& SceneReset() const {
        return engine::Require(engine.FindObjectOfType<game::Reset>(), "Reset in the game scene");
    }
};

TEST_F(TransitionContentTest, TheCoverLiftsAtTheStartAndWipesAcrossAReloadWithoutAJump) {
    BootGameScene();
    ASSERT_EQ(engine.FindObjectsOfType<game::TransitionScreenManager>().size(), 1u);
    ASSERT_NE(Cover(), nullptr) << "the scene starts covered";
    EXPECT_EQ(CoverX(), 0);
    const engine::Rect covered = Cover()->GetComponent<engine::RectTransform>()->rect();
    EXPECT_EQ(covered.width, CanvasWidth());
    EXPECT_TRUE(Cover()->GetComponent<engine::Image>()->raycastTarget())
        << "presses are blocked while it shows";
    // Kept as a pointer because Cover() no longer finds the object once it is inactive, and its
    // final position is still to be read.
    engine::SceneObject* first = Cover();
    EXPECT_NEAR(StepUntil([&] { return !first->activeSelf(); }) * kFrame, 0.55f, 2 * kFrame);
    EXPECT_GE(first->GetComponent<engine::RectTransform>()->anchoredPosition().x, CanvasWidth())
        << "it slid off past the view's edge before it was hidden";

    // The listener copies the frame counter at the moment the view is covered, so it can be
    // compared with the frame of the rebuild.
    int coveredAt = -1, frame = 0;
    const engine::Listening listening(game::TransitionEvents::covered(),
                                      [&] { coveredAt = frame; });
    SceneReset().RELOAD_TRANSITION();
    // One step lets the in clip place the cover at its starting point. This frame is not counted
    // in the loop, hence the frame + 1 further down.
    Step();
    ASSERT_NE(Cover(), nullptr);
    EXPECT_LE(CoverX(), -CanvasWidth()) << "it comes in from beyond the edge";
    // The boot was build 1, so the loop ends with the rebuild. The limit of 120 frames keeps a
    // reload that never comes from hanging the test.
    while (builds == 1 && frame < 120) {
        // Counted before the step, so the listener, which runs inside Step, sees the number of the
        // frame in progress.
        ++frame;
        Step();
    }
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(coveredAt, frame) << "reloaded in the frame the view was covered";
    EXPECT_NEAR((frame + 1) * kFrame, 0.45f, 2 * kFrame);
    ASSERT_NE(Cover(), nullptr) << "the new scene starts covered";
    EXPECT_EQ(CoverX(), 0) << "where the old cover ended";
    // StepUntil gives -1 when the condition never comes true, so a positive count means that the
    // new cover did lift.
    EXPECT_GT(StepUntil([&] { return Cover() == nullptr; }), 0);
    EXPECT_EQ(engine.FindObjectsOfType<game::TransitionScreenManager>().size(), 1u);
}

}  // namespace

namespace {

TEST(TransitionContentChecksTest, ACoverWithoutItsClipsOrAManagerWithoutItsCanvasIsAnError) {
    struct Case {
        const char* name;
        const char* managerObject;  // components of the root beside the manager
        const char* coverComponents;
        const char* problem;
    };
    // Each case leaves out one thing and keeps the rest valid, so the expected problem comes from
    // that gap.
    const Case cases[] = {
        {"no clip player", R"({"type": "Canvas"},)",
         R"({"type": "TransitionScreen", "fields": {"inAnimClip": "In", "outAnimClip": "Out"}})",
         "Cover/Cover: TransitionScreen: the cover plays its clips on the ClipPlayer of its "
         "object"},
        {"no out clip", R"({"type": "Canvas"},)",
         R"({"type": "ClipPlayer"}, {"type": "TransitionScreen", "fields": {"inAnimClip": "In"}})",
         "outAnimClip names no clip"},
        {"no canvas", "",
         R"({"type": "ClipPlayer"},
            {"type": "TransitionScreen", "fields": {"inAnimClip": "In", "outAnimClip": "Out"}})",
         "the manager shows its cover through the Canvas of its object, and there is none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AssetLibrary library;
        engine::ContentLoader loader(testing_support::GameRegistry(), library,
                                     {.logProblems = false});
        // managerObject brings its own trailing comma, or is empty, because the manager's entry
        // follows it in the same array. Root and child are both named Cover, which is why one
        // expected problem starts with Cover/Cover.
        const std::string text = std::string(R"({"template": {"name": "Cover)") + "\", " +
                                 R"("components": [)" + c.managerObject +
                                 R"({"type": "TransitionScreenManager"}],
                                    "children": [{"name": "Cover", "components": [)" +
                                 c.coverComponents + "]}]}}";
        EXPECT_FALSE(loader.Load({{"cover.json", text}}));
        const std::string problems = testing_support::AllProblems(loader);
        EXPECT_NE(problems.find("cover.json"), std::string::npos) << problems;
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    }
}

}  // namespace
