// Panels: what creation shows, the fades of Open and Close and the canvas they leave shown or
// hidden, a later fade replacing a running one, and the animator's triggers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/DataBankFixture.h"
#include "game/presentation/PanelBehaviourBase.h"

namespace {

using game::PanelBehaviourBase;

// Opens and closes a panel, steps frames and checks what is left: the canvas on or off, the
// group's alpha and the animator's state. Panel() builds the object inside a creation scope, so
// the panel's creation hook sees the fields that `setup` chose. The canvas, group and animator
// pointers belong to the panel made last, and tests that loop over cases destroy each panel before
// making the next.
class PanelTest : public testing_support::DataBankTest {
protected:
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Animator* animator = nullptr;

    // A panel object with a canvas, a canvas group and an animator, the panel set up by `setup`
    // before its creation hook runs, as content would set it.
    PanelBehaviourBase& Panel(const std::function<void(PanelBehaviourBase&)>& setup) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Panel");
        canvas = &o.AddComponent<engine::Canvas>();
        group = &o.AddComponent<engine::CanvasGroup>();
        animator = &o.AddComponent<engine::Animator>();
        animator->controller = &Controller();
        auto& panel = o.AddComponent<PanelBehaviourBase>();
        // The animator has to be handed over. The canvas and the canvas group are not, as the
        // panel fills those references itself at creation.
        panel.anim = animator;
        // A fade then ends within 13 frames. The tests look at frame 6 for a value on the way and
        // at frame 13 for the end.
        panel.fadeSpeed = 0.2f;
        if (setup) setup(panel);
        return panel;
    }
    // Idle (default) goes to Shown on "Show", Shown to Hidden on "Hide"; nothing leaves Hidden.
    engine::AnimatorController& Controller() {
        // Tests that build several panels share one controller asset; only the first call creates
        // it.
        if (auto* c = engine::AssetLibrary::Global().Find<engine::AnimatorController>("Panel"))
            return *c;
        return MakeAsset<engine::AnimatorController>("Panel", [](engine::AnimatorController& c) {
            using engine::AnimatorParameterType;
            c.parameters = {{.name = "Show"}, {.name = "Hide"}};
            c.states = {{.name = "Idle"}, {.name = "Shown"}, {.name = "Hidden"}};
            c.transitions = {
                {.from = "Idle", .to = "Shown", .conditions = {{.parameter = "Show"}}},
                {.from = "Shown", .to = "Hidden", .conditions = {{.parameter = "Hide"}}}};
        });
    }
    float Alpha() const { return group->alpha(); }
};

TEST_F(PanelTest, CreationShowsTheCanvasAsAuthored) {
    struct Case {
        bool enabledOnCreate, useFade;
        float alpha;
    };
    // The two flags act separately: enabledOnCreate alone decides the canvas and useFade alone the
    // alpha. With both set the canvas is on but fully transparent until Open.
    for (const Case& c :
         {Case{false, false, 1}, Case{true, false, 1}, Case{false, true, 0}, Case{true, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.enabledOnCreate << c.useFade);
        PanelBehaviourBase& panel = Panel([&](PanelBehaviourBase& p) {
            p.enabledOnCreate = c.enabledOnCreate;
            p.useFade = c.useFade;
        });
        EXPECT_EQ(panel.canvas.get(), canvas);
        EXPECT_EQ(panel.canvasGroup.get(), group);
        // Leaves time for a fade to finish, so a panel that started one by itself would be caught.
        Step(30);
        EXPECT_EQ(canvas->enabled(), c.enabledOnCreate);
        EXPECT_EQ(Alpha(), c.alpha) << "until Open";
        engine.DestroyImmediate(panel.object());
    }
}

TEST_F(PanelTest, OpenFadesInAndCloseFadesOutThenHidesTheCanvas) {
    PanelBehaviourBase& panel = Panel([](PanelBehaviourBase& p) { p.useFade = true; });
    panel.Open();
    EXPECT_TRUE(canvas->enabled());
    Step(6);
    EXPECT_GT(Alpha(), 0.3f);
    EXPECT_LT(Alpha(), 1);
    Step(7);
    EXPECT_EQ(Alpha(), 1);

    panel.Close();
    Step(6);
    EXPECT_GT(Alpha(), 0);
    EXPECT_LT(Alpha(), 0.7f);
    // The canvas may go off only at the end of the fade, or the panel would vanish at once and the
    // fade never be seen.
    EXPECT_TRUE(canvas->enabled()) << "shown while fading";
    Step(7);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(PanelTest, ALaterOpenReplacesARunningCloseFade) {
    PanelBehaviourBase& panel = Panel([](PanelBehaviourBase& p) { p.useFade = true; });
    panel.Open();
    Step(15);
    panel.Close();
    Step(5);
    ASSERT_LT(Alpha(), 1);
    // The close fade is 5 frames in. If it went on, it would reach its end within the next 30
    // frames and switch off the canvas under the opened panel.
    panel.Open();
    Step(30);
    EXPECT_TRUE(canvas->enabled()) << "the close fade no longer hides the canvas";
    EXPECT_EQ(Alpha(), 1);

    // And the other way round: an open fade does not climb back over a later close.
    panel.Open();
    // Long enough for the open fade to start but not to end, so both fades would be pulling at the
    // alpha if Close did not stop the first.
    Step(2);
    panel.Close();
    Step(30);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(PanelTest, CloseWithoutAFadeLeavesTheCanvasShown) {
    // Only a fade hides the canvas. Without one, Close leaves canvas and alpha alone, whether or
    // not the animator is used.
    for (bool useAnim : {false, true}) {
        SCOPED_TRACE(useAnim);
        PanelBehaviourBase& panel = Panel([&](PanelBehaviourBase& p) { p.useAnim = useAnim; });
        panel.Open();
        Step();
        panel.Close();
        Step(60);
        EXPECT_TRUE(canvas->enabled());
        EXPECT_EQ(Alpha(), 1);
        engine.DestroyImmediate(panel.object());
    }
}

TEST_F(PanelTest, AnimatorIsOffUntilOpenThenPlaysEachTriggerFromItsDefaultState) {
    Panel([](PanelBehaviourBase& p) {
        p.useAnim = true;
        p.openTrigger = "Show";
        p.closeTrigger = "Hide";
    });
    // Creation switches the animator off, so its default state does not play before the first
    // Open.
    EXPECT_FALSE(animator->enabled());
    auto& panel = *animator->GetComponent<PanelBehaviourBase>();
    panel.Open();
    EXPECT_TRUE(animator->enabled());
    Step();
    EXPECT_TRUE(animator->IsInState("Shown"));
    panel.Close();
    Step();
    EXPECT_TRUE(animator->IsInState("Hidden"));
    // Hidden has no way out: only a rebind to Idle lets "Show" play again.
    panel.Open();
    Step();
    EXPECT_TRUE(animator->IsInState("Shown"));
}

TEST_F(PanelTest, MissingPartsAreNullReferences) {
    struct Case {
        const char* name;
        std::function<void(PanelBehaviourBase&)> setup;
        bool removeCanvas;
    };
    // The two cases fail for different reasons: one panel has no canvas on its object, the other
    // is told to use an animator but has none.
    const Case cases[] = {
        {"no canvas", nullptr, true},
        {"no animator",
         [](PanelBehaviourBase& p) {
             p.useAnim = true;
             p.anim = nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the scope below closes, since the creation hook runs then and logs
        // the error. Neither Open nor Close is called, so creation alone must report the empty
        // reference.
        engine::LogCapture log;
        engine::SceneObject* o = nullptr;
        {
            engine::Engine::CreationScope scope(engine);
            o = &Create("Panel");
            if (!c.removeCanvas) o->AddComponent<engine::Canvas>();
            o->AddComponent<engine::CanvasGroup>();
            auto& panel = o->AddComponent<PanelBehaviourBase>();
            if (c.setup) c.setup(panel);
        }
        // Exactly one error: the creation hook stops at the first empty reference and does not
        // report a row of them.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Empty reference"));
        engine.DestroyImmediate(*o);
    }
}

}  // namespace
