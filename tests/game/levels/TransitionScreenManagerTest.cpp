// The transition cover: its in clip, the action run while the view is covered, its out clip and
// the hidden cover, all in scaled game time; what each form of TriggerTransition runs (and what
// a missing action does instead of leaving the view covered); the cover at creation, and a clip
// name its player doesn't hold.
#include "game/levels/TransitionScreenManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/GameRegistry.h"
#include "game/framework/EventProvider.h"
#include "game/framework/ScriptableEvent.h"
#include "game/levels/CoverFixture.h"
#include "game/levels/TransitionAction.h"
#include "game/levels/TransitionScreen.h"
#include "game/levels/state_machine/StateMachineFixture.h"

namespace {

using game::TransitionScreenManager;
using testing_support::kCoverIn;
using testing_support::kCoverOut;
using testing_support::Probe;
using Lines = std::vector<std::string>;

// Runs the transition cover against a small state machine and records what happens, in order, in
// one journal. A trigger shows the cover and plays its in clip; at the end of that clip the cover
// is announced, the requested action runs, and the out clip leads to the hidden cover and a second
// announcement. Most tests build a cover, trigger it, step frames until it is inactive, and then
// compare timing, logged errors and journal. Tests that loop over cases destroy the cover's root
// before building the next one.
class TransitionScreenManagerTest : public testing_support::StateMachineTest {
protected:
    engine::SceneObject* root = nullptr;
    engine::SceneObject* cover = nullptr;
    game::TransitionScreen* screen = nullptr;
    TransitionScreenManager* manager = nullptr;
    // Writes "covered" and "uncovered" into the same journal as the state machine's lines, so
    // their order can be compared directly.
    testing_support::CoverJournal covers{&journal};

    void SetUp() override {
        StateMachineTest::SetUp();
        AddGameTransitions();
        StartManager();
        // Starting the manager may leave lines of its own; the expectations below count from here.
        journal.clear();
    }

    // The cover, its manager wired to the game's flow.
    TransitionScreenManager& Build(bool outOnCreate, bool assignCover = false) {
        // The fields are set in the callback, before the objects' creation step runs, because that
        // step already acts on outOnCreate and looks for a cover when none is assigned.
        const testing_support::BuiltCover built =
            testing_support::BuildCover(engine, [&](const testing_support::BuiltCover& b) {
                b.manager->outOnCreate = outOnCreate;
                b.manager->stateMachine = flow;
                if (assignCover) b.manager->transitionScreen = b.screen;
            });
        // The members point at the latest cover. After its root is destroyed they dangle until the
        // next Build.
        root = built.root;
        cover = built.cover;
        screen = built.screen;
        manager = built.manager;
        return *manager;
    }
    bool CanvasEnabled() const { return root->GetComponent<engine::Canvas>()->enabled(); }
};

TEST_F(TransitionScreenManagerTest, AStateIsRequestedOnceCoveredAndTheCoverHiddenAfterBothClips) {
    struct Case {
        float timeScale;
        float stateAfter;   // seconds of real time
        float hiddenAfter;  // the same
    };
    // The clips run in scaled time, so at a scale of 0.5 both moments come after twice the real
    // time.
    for (const Case c : {Case{1, kCoverIn, kCoverIn + kCoverOut},
                         Case{0.5f, 2 * kCoverIn, 2 * (kCoverIn + kCoverOut)}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        Build(false);
        // The previous case ended in inGame. Going back to menu makes the next change of state
        // visible, and the journal is cleared afterwards so that this step doesn't count.
        flow->StartTransition(menu);
        journal.clear();
        engine::Time::SetTimeScale(c.timeScale);

        manager->TriggerTransition(engine::Ref<game::State>(inGame));
        EXPECT_TRUE(cover->activeSelf());
        EXPECT_TRUE(CanvasEnabled());
        EXPECT_TRUE(cover->GetComponent<engine::ClipPlayer>()->IsPlaying("In"));
        const int stateFrames = StepUntil([&] { return CurrentState() == inGame; });
        // One frame of tolerance, because the end of a clip is noticed at a frame border, and a
        // little more for rounding.
        EXPECT_NEAR(stateFrames * kFrame, c.stateAfter, kFrame * 1.01f);
        EXPECT_TRUE(cover->activeSelf());
        // The second count starts where the first stopped, so the two are added to measure from
        // the trigger.
        const int hiddenFrames = stateFrames + StepUntil([&] { return !cover->activeSelf(); });
        EXPECT_NEAR(hiddenFrames * kFrame, c.hiddenAfter, kFrame * 1.01f);
        EXPECT_TRUE(CanvasEnabled()) << "the canvas stays enabled";
        EXPECT_EQ(journal, (Lines{"covered", "current InGame", "uncovered"}));

        // The time scale is static and would otherwise carry over to the building of the next
        // case.
        engine::Time::SetTimeScale(1);
        engine.DestroyImmediate(*root);
    }
}

TEST_F(TransitionScreenManagerTest, ATimeScaleOfZeroHoldsTheTransition) {
    Build(false);
    engine::Time::SetTimeScale(0);
    manager->TriggerTransition(engine::Ref<game::State>(inGame));
    // Many frames pass but no scaled time does: the cover stays up, the state isn't requested and
    // nothing is announced.
    Step(600);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(CurrentState(), menu);
    EXPECT_TRUE(journal.empty());

    engine::Time::SetTimeScale(1);
    // The full in time is still to come, so the frozen frames added no progress to the clip.
    EXPECT_NEAR(StepUntil([&] { return CurrentState() == inGame; }) * kFrame, kCoverIn,
                kFrame * 1.01f);
}

TEST_F(TransitionScreenManagerTest, EachFormRunsItsActionOnceCoveredOrLogsWhatIsMissing) {
    auto& probe = Create("Probe").AddComponent<Probe>();
    auto& invoked = MakeAsset<game::ScriptableEvent>("CoverMiddle");
    game::EventProvider<>::RegisterEvent(invoked.Key(), {this, 1, [&probe] { probe.Ping(); }});
    auto& wiredToProbe = Create("ToProbe").AddComponent<game::TransitionAction>();
    wiredToProbe.action.AddWired(Wire(probe, Probe::PingOp()));
    // The wired form as content calls it, through its registration.
    const engine::OperationInfo* wired =
        testing_support::GameRegistry().Find<TransitionScreenManager>()->FindOperation(
            "TriggerTransitionAction");
    // The stored call is used directly below, so the operation must exist and take exactly one
    // object argument.
    ASSERT_TRUE(wired && wired->argKind == engine::ArgKind::Object && !wired->takesTwo());
    // The returned function captures both pointers by value, because it is run later, when this
    // lambda's own parameter is gone.
    auto wire = [wired](engine::Object* given) {
        return [wired, given](TransitionScreenManager& m) {
            wired->call(m, engine::Ref<engine::Object>(given));
        };
    };

    struct Case {
        const char* name;
        std::function<void(TransitionScreenManager&)> trigger;
        bool pings;
        const char* error;  // logged when the transition is asked for; "" for none
    };
    const std::vector<Case> cases = {
        {"nothing", [](TransitionScreenManager& m) { m.TriggerTransition(); }, false, ""},
        {"no event",
         [](TransitionScreenManager& m) {
             m.TriggerTransition(engine::Ref<game::ScriptableEvent>());
         },
         false, ""},
        {"event", [&](TransitionScreenManager& m) { m.TriggerTransition(&invoked); }, true, ""},
        {"function",
         [&probe](TransitionScreenManager& m) { m.TriggerTransition([&probe] { probe.Ping(); }); },
         true, ""},
        {"empty function",
         [](TransitionScreenManager& m) { m.TriggerTransition(std::function<void()>()); }, false,
         "TriggerTransition was given an empty action"},
        {"state without a state machine",
         [](TransitionScreenManager& m) {
             // The state machine is removed before the trigger, so the error is logged at the
             // request. A machine lost after the request is reported later, once the view is
             // covered.
             m.stateMachine.Reset();
             m.TriggerTransition(engine::Ref<game::State>());
         },
         false, "TransitionScreenManager on 'Transitions': TriggerTransition has no stateMachine"},
        {"wired", wire(&wiredToProbe), true, ""},
        {"wired, no action", wire(nullptr), false,
         "TriggerTransitionAction was given no TransitionAction"},
        {"wired to what is no action", wire(&probe), false,
         "TriggerTransitionAction was given no TransitionAction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(false);
        // The probe outlives the cases, so its notes are emptied for each one.
        probe.notes.clear();
        // The cover's announcements go into the probe's notes, next to its pings, so that a single
        // list shows whether the action ran between them.
        testing_support::CoverJournal noted(&probe.notes);
        // Opened after Build, so only what the trigger and the following frames log is counted.
        engine::LogCapture log;
        c.trigger(*manager);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), *c.error ? 1 : 0);
        if (*c.error) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        }
        // The cover comes in even when the action is missing; the error doesn't cancel the
        // transition.
        EXPECT_TRUE(cover->activeSelf());
        // Stops one frame short of the end of the in clip, the last moment at which nothing may
        // have run.
        Step(static_cast<int>(kCoverIn / kFrame) - 1);
        EXPECT_TRUE(probe.notes.empty()) << "nothing runs before the view is covered";
        // The frames already stepped are added back, so the sum runs from the trigger to the
        // hidden cover.
        EXPECT_NEAR((StepUntil([&] { return !cover->activeSelf(); }) +
                     static_cast<int>(kCoverIn / kFrame) - 1) *
                        kFrame,
                    kCoverIn + kCoverOut, kFrame * 1.01f)
            << "the cover is hidden again after both halves";
        Lines expected{"covered", "uncovered"};
        // The ping belongs between the two announcements: after the view is covered and before the
        // cover lifts.
        if (c.pings) expected.insert(expected.begin() + 1, "ping");
        EXPECT_EQ(probe.notes, expected);
        EXPECT_EQ(CurrentState(), menu);
        engine.DestroyImmediate(*root);
    }
}

TEST_F(TransitionScreenManagerTest, AnEmptyStateIsTheStateMachinesErrorAndTheCoverStillLifts) {
    Build(false);
    manager->TriggerTransition(engine::Ref<game::State>());
    // Opened after the trigger: asking for an empty state logs nothing special at the request. The
    // error comes from the state machine once the request reaches it, and it is counted exactly
    // once.
    engine::LogCapture log;
    const int hidden = StepUntil([&] { return !cover->activeSelf(); });
    EXPECT_NEAR(hidden * kFrame, kCoverIn + kCoverOut, kFrame * 1.01f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ERROR] Can't transition to a null state."));
    EXPECT_EQ(CurrentState(), menu);
    EXPECT_EQ(journal, (Lines{"covered", "uncovered"}));
}

TEST_F(TransitionScreenManagerTest, AnActionThatFailsIsLoggedAndTheCoverStillLifts) {
    Build(false);
    // The exception is thrown while the view is covered. If it stopped the transition there, the
    // out clip would never play and the player would be left looking at the cover.
    manager->TriggerTransition(
        std::function<void()>([] { throw engine::NullReferenceError("no target wired"); }));
    engine::LogCapture log;
    const int hidden = StepUntil([&] { return !cover->activeSelf(); });
    EXPECT_NEAR(hidden * kFrame, kCoverIn + kCoverOut, kFrame * 1.01f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no target wired"));
    EXPECT_EQ(journal, (Lines{"covered", "uncovered"}));
}

TEST_F(TransitionScreenManagerTest, AnActionOrStateMachineGoneBeforeTheViewIsCoveredRunsNothing) {
    auto& probe = Create("Probe").AddComponent<Probe>();
    struct Case {
        const char* name;
        std::function<void(TransitionScreenManager&)> triggerThenLose;
        const char* error;
    };
    // Both cases make a valid request first and take away what it needs while the in clip is still
    // playing, so the loss can be noticed only when the action is due.
    const Case cases[] = {
        {"action destroyed",
         [&](TransitionScreenManager& m) {
             auto& wired = Create("ToProbe").AddComponent<game::TransitionAction>();
             wired.action.AddWired(Wire(probe, Probe::PingOp()));
             m.TriggerTransitionAction(&wired);
             // The action's object goes away after it was handed over, so the manager must find
             // out that it is gone before running it.
             engine.Destroy(wired.object());
         },
         "was destroyed before the view was covered"},
        {"state machine removed",
         [&](TransitionScreenManager& m) {
             m.TriggerTransition(engine::Ref<game::State>(inGame));
             m.stateMachine.Reset();
         },
         "stateMachine was gone by the time the view was covered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(false);
        journal.clear();
        c.triggerThenLose(*manager);
        // Opened after the loss, so the one error counted is the one logged when the view is
        // covered.
        engine::LogCapture log;
        EXPECT_GT(StepUntil([&] { return !cover->activeSelf(); }), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        // The wiring to the probe was valid, so an empty list shows that the destroyed action
        // wasn't run.
        EXPECT_TRUE(probe.notes.empty());
        EXPECT_EQ(CurrentState(), menu);
        EXPECT_EQ(journal, (Lines{"covered", "uncovered"}));
        engine.DestroyImmediate(*root);
    }
}

// A designer's wired form: a press hands the manager a TransitionAction, whose list is checked
// like every other wiring, so a mistyped operation is a load problem, not a player's.
constexpr const char* kWired = R"({"scene": "Wired", "objects": [
  {"name": "Transitions", "components": [{"type": "Canvas"},
     {"type": "TransitionScreenManager", "id": "cover"}]},
  {"name": "ToMenu", "components": [{"type": "TransitionAction", "id": "toMenu",
     "fields": {"action": [{"target": {"ref": "cover"}, "op": "%s"}]}}]},
  {"name": "Press", "components": [{"type": "TransitionAction",
     "fields": {"action": [{"target": {"ref": "cover"}, "op": "TriggerTransitionAction",
                            "arg": {"ref": "toMenu"}}]}}]}]})";

// Fills the placeholder in the scene text with an operation name and loads it. The name sits in
// the list of the ToMenu action, one step behind the press, so this also shows that a nested list
// is checked at load.
TEST_F(TransitionScreenManagerTest, AWiredActionIsCheckedWhenTheContentLoads) {
    struct Case {
        const char* op;
        const char* problem;  // "" for none
    };
    for (const Case c : {Case{"TriggerTransition", ""},
                         Case{"TriggerTransiton", "has no operation 'TriggerTransiton'"}}) {
        SCOPED_TRACE(c.op);
        engine::AssetLibrary library;
        engine::ContentLoader loader{
            testing_support::GameRegistry(), library, {.logProblems = false}};
        std::string scene = kWired;
        // Replaces the two characters of the placeholder in a fresh copy of the text for each
        // case.
        scene.replace(scene.find("%s"), 2, c.op);
        const bool loaded = loader.Load({{"wired.json", scene}});
        const std::string problems = testing_support::AllProblems(loader);
        EXPECT_EQ(loaded, !*c.problem) << problems;
        if (*c.problem) {
            EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
            // The problem must name the object that holds the wrong wiring, not just the
            // operation.
            EXPECT_NE(problems.find("ToMenu"), std::string::npos) << problems;
        }
    }
}

TEST_F(TransitionScreenManagerTest, TheCoverIsFoundOrAssignedAndShownAtCreationOnlyToUncover) {
    // Runs the four combinations of both flags. Whether the cover was assigned or found must make
    // no difference to the checks below.
    for (const bool outOnCreate : {false, true}) {
        for (const bool assigned : {false, true}) {
            SCOPED_TRACE(std::string(outOnCreate ? "out on create" : "hidden") +
                         (assigned ? ", assigned cover" : ", cover found"));
            Build(outOnCreate, assigned);
            journal.clear();
            EXPECT_EQ(manager->transitionScreen.get(), screen);
            EXPECT_EQ(manager->canvas.get(), root->GetComponent<engine::Canvas>());
            EXPECT_EQ(screen->anim.get(), cover->GetComponent<engine::ClipPlayer>());
            EXPECT_EQ(cover->activeSelf(), outOnCreate);
            // Canvas and cover go together at creation: both on when the scene starts covered,
            // both off otherwise.
            EXPECT_EQ(CanvasEnabled(), outOnCreate);
            if (outOnCreate) {
                EXPECT_TRUE(screen->anim->IsPlaying("Out"));
                EXPECT_NEAR(StepUntil([&] { return !cover->activeSelf(); }) * kFrame, kCoverOut,
                            kFrame * 1.01f);
                // Starting covered plays the out half alone, so there is an "uncovered" without a
                // "covered" before it.
                EXPECT_EQ(journal, Lines{"uncovered"});
            } else {
                // Watches 120 frames for a cover or canvas that comes on by itself; -1 means that
                // neither did.
                EXPECT_EQ(StepUntil([&] { return cover->activeSelf() || CanvasEnabled(); }, 120),
                          -1)
                    << "no call, no cover";
                EXPECT_TRUE(journal.empty());
            }
            engine.DestroyImmediate(*root);
        }
    }
}

TEST_F(TransitionScreenManagerTest, AClipItsPlayerLacksIsNamedAtCreationAndThatHalfTakesNoTime) {
    struct Case {
        const char* field;
        // A pointer to the member, so that one loop can put the wrong name into either clip field.
        std::string game::TransitionScreen::*clip;
        float hiddenAfter;
    };
    for (const Case c : {Case{"inAnimClip", &game::TransitionScreen::inAnimClip, kCoverOut},
                         Case{"outAnimClip", &game::TransitionScreen::outAnimClip, kCoverIn}}) {
        SCOPED_TRACE(c.field);
        // Opened before the cover is built, because the error is logged during creation.
        engine::LogCapture log;
        // Calls BuildCover itself because Build offers no way to change the screen's fields before
        // creation.
        const testing_support::BuiltCover built =
            testing_support::BuildCover(engine, [&](const testing_support::BuiltCover& b) {
                b.manager->stateMachine = flow;
                b.screen->*c.clip = "Wipe";
            });
        root = built.root;
        cover = built.cover;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "TransitionScreen on 'Transitions/Cover': " +
                                     std::string(c.field) + " names the clip 'Wipe'"));

        built.manager->TriggerTransition(engine::Ref<game::State>(inGame));
        // The half without its clip takes no time, so the total is the length of the other half: a
        // missing in clip leaves kCoverOut, a missing out clip leaves kCoverIn.
        EXPECT_NEAR(StepUntil([&] { return !cover->activeSelf(); }) * kFrame, c.hiddenAfter,
                    kFrame * 1.01f)
            << "the cover hides, it never sticks";
        // The request is carried out even when the in half is skipped.
        EXPECT_EQ(CurrentState(), inGame);
        // Back to menu, so that reaching inGame in the next case is again the work of its own
        // transition.
        flow->StartTransition(menu);
        engine.DestroyImmediate(*root);
    }
}

TEST_F(TransitionScreenManagerTest, OverlappingTransitionsEachRunTheirActionAndTheFirstHides) {
    Build(false);
    manager->TriggerTransition([this] { journal.push_back("first"); });
    // Ten frames in, the first in clip is still playing when the second transition begins.
    Step(10);
    manager->TriggerTransition([this] { journal.push_back("second"); });
    const int firstEnds = StepUntil([&] { return !cover->activeSelf(); });
    // The ten frames before the second trigger are added, so the time is measured from the first
    // one. The first transition hides the cover on its own schedule and doesn't wait for the
    // second.
    EXPECT_NEAR((firstEnds + 10) * kFrame, kCoverIn + kCoverOut, kFrame * 1.01f);
    // The cover is already hidden, so the end of the second transition can be seen only by its
    // announcement.
    StepUntil([&] { return covers.uncovered == 2; });
    // Each transition has its own pair of announcements and its own action. The second reaches its
    // action before the first has finished its out half, which gives the interleaved order.
    EXPECT_EQ(journal, (Lines{"covered", "first", "covered", "second", "uncovered", "uncovered"}));
}

TEST_F(TransitionScreenManagerTest, AManagerWithoutItsCanvasOrCoverFailsAtCreation) {
    struct Case {
        const char* name;
        bool canvas, cover;
        const char* error;
    };
    for (const Case c : {Case{"no canvas", false, true, "a Canvas on the TransitionScreenManager"},
                         Case{"no cover", true, false, "no TransitionScreen on the manager"}}) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        {
            // Creation is held back until the scope closes, so the manager looks for its canvas
            // and cover after all the objects are in place, although it is added before the cover.
            // The checks stand outside the block for the same reason: the error is logged by then.
            engine::Engine::CreationScope scope(engine);
            root = &Create("Transitions");
            if (c.canvas) root->AddComponent<engine::Canvas>();
            manager = &root->AddComponent<TransitionScreenManager>();
            if (c.cover) {
                cover = &Create("Cover", &root->transform());
                cover->AddComponent<engine::ClipPlayer>();
                cover->AddComponent<game::TransitionScreen>();
            }
        }
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        engine.DestroyImmediate(*root);
    }
}

}  // namespace
