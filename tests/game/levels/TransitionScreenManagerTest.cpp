// The transition cover: its in clip, the action run while the view is covered, its out clip and
// the hidden cover, all in scaled game time; what each form of TriggerTransition runs (and what
// an empty action does instead of leaving the view covered); and the cover at creation.
#include "game/levels/TransitionScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/GameRegistry.h"
#include "game/framework/EventProvider.h"
#include "game/framework/ScriptableEvent.h"
#include "game/levels/TransitionEvents.h"
#include "game/levels/TransitionScreen.h"
#include "game/levels/state_machine/StateMachineFixture.h"

namespace {

using game::TransitionScreenManager;

// A target for the wired form: one operation without an argument, one with.
struct Pinger : engine::Component {
    std::vector<std::string>* journal = nullptr;
    void Ping() { journal->push_back("ran"); }
    void Say(const std::string& text) { journal->push_back(text); }
};

class TransitionScreenManagerTest : public testing_support::StateMachineTest {
protected:
    static constexpr float kIn = 0.5f, kOut = 0.75f;
    engine::TypeRegistry types;
    engine::SceneObject* root = nullptr;
    engine::SceneObject* cover = nullptr;
    game::TransitionScreen* screen = nullptr;
    TransitionScreenManager* manager = nullptr;
    int covered = 0, uncovered = 0;

    void SetUp() override {
        StateMachineTest::SetUp();
        AddGameTransitions();
        StartManager();
        types.AddComponent<Pinger>("Pinger")
            .Operation("Ping", &Pinger::Ping)
            .Operation("Say", &Pinger::Say);
        engine.SetContent(types, engine::AssetLibrary::Global());
        coveredId_ = game::TransitionEvents::covered().AddListener([this] {
            ++covered;
            journal.push_back("covered");
        });
        uncoveredId_ = game::TransitionEvents::uncovered().AddListener([this] {
            ++uncovered;
            journal.push_back("uncovered");
        });
        journal.clear();
    }
    void TearDown() override {
        game::TransitionEvents::covered().RemoveListener(coveredId_);
        game::TransitionEvents::uncovered().RemoveListener(uncoveredId_);
        StateMachineTest::TearDown();
    }

    // A manager on a canvas, with a cover child whose clips "In" and "Out" last kIn and kOut;
    // their components are created together, as a template's are.
    TransitionScreenManager& Build(bool outOnCreate, bool assignCover = false) {
        engine::Engine::CreationScope scope(engine);
        root = &Create("Transitions");
        root->AddComponent<engine::Canvas>();
        manager = &root->AddComponent<TransitionScreenManager>();
        manager->outOnCreate = outOnCreate;
        manager->stateMachine = flow;
        cover = &Create("Cover", &root->transform());
        auto& clips = cover->AddComponent<engine::ClipPlayer>();
        clips.clips = {{.name = "In", .length = kIn}, {.name = "Out", .length = kOut}};
        screen = &cover->AddComponent<game::TransitionScreen>();
        screen->inAnimClip = "In";
        screen->outAnimClip = "Out";
        if (assignCover) manager->transitionScreen = screen;
        return *manager;
    }
    bool CanvasEnabled() const { return root->GetComponent<engine::Canvas>()->enabled(); }
    // Steps until `done` holds (at most `limit` frames); the frames it took, or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frames = 1; frames <= limit; ++frames) {
            Step();
            if (done()) return frames;
        }
        return -1;
    }

private:
    engine::ActionList<>::ListenerId coveredId_ = 0, uncoveredId_ = 0;
};

TEST_F(TransitionScreenManagerTest, AStateIsRequestedOnceCoveredAndTheCoverHiddenAfterBothClips) {
    struct Case {
        float timeScale;
        float stateAfter;   // seconds of real time
        float hiddenAfter;  // the same
    };
    for (const Case c : {Case{1, kIn, kIn + kOut}, Case{0.5f, 2 * kIn, 2 * (kIn + kOut)}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        Build(false);
        flow->StartTransition(menu);
        journal.clear();
        engine::Time::SetTimeScale(c.timeScale);

        manager->TriggerTransition(engine::Ref<game::State>(inGame));
        EXPECT_TRUE(cover->activeSelf());
        EXPECT_TRUE(CanvasEnabled());
        EXPECT_TRUE(cover->GetComponent<engine::ClipPlayer>()->IsPlaying("In"));
        const int stateFrames = StepUntil([&] { return CurrentState() == inGame; });
        EXPECT_NEAR(stateFrames * kFrame, c.stateAfter, kFrame * 1.01f);
        EXPECT_TRUE(cover->activeSelf());
        const int hiddenFrames = stateFrames + StepUntil([&] { return !cover->activeSelf(); });
        EXPECT_NEAR(hiddenFrames * kFrame, c.hiddenAfter, kFrame * 1.01f);
        EXPECT_TRUE(CanvasEnabled()) << "the canvas stays enabled";
        EXPECT_EQ(journal, (std::vector<std::string>{"covered", "current InGame", "uncovered"}));

        engine::Time::SetTimeScale(1);
        engine.DestroyImmediate(*root);
    }
}

TEST_F(TransitionScreenManagerTest, ATimeScaleOfZeroHoldsTheTransition) {
    Build(false);
    engine::Time::SetTimeScale(0);
    manager->TriggerTransition(engine::Ref<game::State>(inGame));
    Step(600);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(CurrentState(), menu);
    EXPECT_TRUE(journal.empty());

    engine::Time::SetTimeScale(1);
    EXPECT_NEAR(StepUntil([&] { return CurrentState() == inGame; }) * kFrame, kIn, kFrame * 1.01f);
}

TEST_F(TransitionScreenManagerTest, EachFormRunsItsActionOnceCoveredOrLogsWhatIsMissing) {
    auto& invoked = MakeAsset<game::ScriptableEvent>("CoverMiddle");
    game::EventProvider<>::RegisterEvent(invoked.Key(),
                                         {this, 1, [this] { journal.push_back("ran"); }});
    auto& pinger = Create("Pinger").AddComponent<Pinger>();
    pinger.journal = &journal;
    // The wired form as content calls it, through its registration.
    const engine::OperationInfo* wired =
        testing_support::GameRegistry().Find<TransitionScreenManager>()->FindOperation(
            "TriggerTransitionAction");
    ASSERT_TRUE(wired && wired->takesTwo());
    auto wire = [wired](engine::Object* target, const char* op) {
        return [wired, target, op](TransitionScreenManager& m) {
            wired->call2(m, engine::Ref<engine::Object>(target), std::string(op));
        };
    };

    struct Case {
        const char* name;
        std::function<void(TransitionScreenManager&)> trigger;
        bool runs;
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
         [this](TransitionScreenManager& m) {
             m.TriggerTransition([this] { journal.push_back("ran"); });
         },
         true, ""},
        {"empty function",
         [](TransitionScreenManager& m) { m.TriggerTransition(std::function<void()>()); }, false,
         "TriggerTransition was given an empty action"},
        {"wired", wire(&pinger, "Ping"), true, ""},
        {"wired without target", wire(nullptr, "Ping"), false,
         "TriggerTransitionAction has no target to call 'Ping'"},
        {"wired unknown operation", wire(&pinger, "Pong"), false,
         "'Pinger' (Pinger) has no operation 'Pong' that takes no argument"},
        {"wired operation taking an argument", wire(&pinger, "Say"), false,
         "has no operation 'Say' that takes no argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(false);
        journal.clear();
        engine::LogCapture log;
        c.trigger(*manager);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), *c.error ? 1 : 0);
        if (*c.error) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        }
        EXPECT_TRUE(cover->activeSelf());
        Step(static_cast<int>(kIn / kFrame) - 1);
        EXPECT_TRUE(journal.empty()) << "nothing runs before the view is covered";
        EXPECT_GT(StepUntil([&] { return !cover->activeSelf(); }), 0)
            << "the cover is hidden again";
        std::vector<std::string> expected{"covered", "uncovered"};
        if (c.runs) expected.insert(expected.begin() + 1, "ran");
        EXPECT_EQ(journal, expected);
        engine.DestroyImmediate(*root);
    }
}

TEST_F(TransitionScreenManagerTest, AWiredTargetGoneBeforeTheViewIsCoveredRunsNothing) {
    Build(false);
    auto& pinger = Create("Pinger").AddComponent<Pinger>();
    pinger.journal = &journal;
    manager->TriggerTransitionAction(&pinger, "Ping");
    engine.Destroy(pinger.object());
    engine::LogCapture log;
    StepUntil([&] { return !cover->activeSelf(); });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was destroyed before the view was covered"));
    EXPECT_EQ(journal, (std::vector<std::string>{"covered", "uncovered"}));
}

TEST_F(TransitionScreenManagerTest, TheCoverIsFoundOrAssignedAndShownAtCreationOnlyToUncover) {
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
            EXPECT_EQ(CanvasEnabled(), outOnCreate);
            if (outOnCreate) {
                EXPECT_TRUE(screen->anim->IsPlaying("Out"));
                EXPECT_NEAR(StepUntil([&] { return !cover->activeSelf(); }) * kFrame, kOut,
                            kFrame * 1.01f);
                EXPECT_EQ(journal, std::vector<std::string>{"uncovered"});
            } else {
                EXPECT_EQ(StepUntil([&] { return cover->activeSelf() || CanvasEnabled(); }, 120),
                          -1)
                    << "no call, no cover";
                EXPECT_TRUE(journal.empty());
            }
            engine.DestroyImmediate(*root);
        }
    }
}

TEST_F(TransitionScreenManagerTest, OverlappingTransitionsEachRunTheirActionAndTheFirstHides) {
    Build(false);
    manager->TriggerTransition([this] { journal.push_back("first"); });
    Step(10);
    manager->TriggerTransition([this] { journal.push_back("second"); });
    const int firstEnds = StepUntil([&] { return !cover->activeSelf(); });
    EXPECT_NEAR((firstEnds + 10) * kFrame, kIn + kOut, kFrame * 1.01f);
    StepUntil([&] { return uncovered == 2; });
    EXPECT_EQ(journal, (std::vector<std::string>{"covered", "first", "covered", "second",
                                                 "uncovered", "uncovered"}));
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
