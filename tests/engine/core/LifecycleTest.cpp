/*
 * Pins down when the engine calls a component's hooks: on creation, activation, enabling, during a
 * frame and on destruction. Most tests add Recorder components that write "<name>.<hook>" into one
 * shared journal, change objects or run frames with Step, and compare the journal with the
 * expected order. The rest cover references to destroyed objects, lookups, frame and physics time,
 * and exceptions thrown from hooks. The later tests let hooks deactivate or destroy their own
 * object while it is being created, both one by one and inside an Engine::CreationScope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "HeapWatch.h"
#include "engine/core/Log.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

class Lifecycle : public EngineTest {
protected:
    // Shared by all recorders of a test, so its order is the order of calls across objects and not
    // just within one.
    Journal journal;
};

TEST_F(Lifecycle, CreationRunsCreateEnableAndStartBeforeFirstUpdate) {
    auto& o = Create("a");
    auto& r = o.AddComponent<Recorder>(journal, "a");
    // Frame hooks are recorded on request. Tests that leave this off see creation, enabling,
    // start, disabling and destruction alone, however many frames they run.
    r.recordFrames = true;
    // Both hooks have run by the time AddComponent returns; the start waits for the frame.
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable"}));
    Step();
    // One frame at 1/60 s owes no physics step yet (0.02 s), so the order is start, update, late.
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(Lifecycle, InactiveObjectCreatesComponentsWhenFirstActivated) {
    auto& parent = Create("p");
    parent.SetActive(false);
    auto& child = Create("c", &parent.transform());
    child.AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.empty());
    // The child's own switch is on, but the parent's is off, and both must be on for its hooks to
    // run.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.create", "c.enable"}));
    // Creation happens once. Going off and on again repeats disable and enable, and the start
    // still waits for the next frame.
    parent.SetActive(false);
    parent.SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"c.create", "c.enable", "c.disable", "c.enable", "c.start"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    auto& o = Create("a");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(journal, "a");
    // Switched off while the object is inactive, before its OnCreate has run. Activating the
    // object then creates the component, but enabling and starting wait until it is switched on
    // itself.
    r.SetEnabled(false);
    o.SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"a.create"}));
    r.SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.start"}));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    auto& o = Create("a");
    auto& child = Create("b", &o.transform());
    child.AddComponent<Recorder>(journal, "b");
    o.AddComponent<Recorder>(journal, "a");
    Step();
    journal.clear();
    // A Ref does not keep its object alive; it turns false once the object is gone.
    Ref<SceneObject> ref(o), childRef(child);
    engine.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // The mark is set at once, although the object can still be reached until the end of the
    // frame.
    EXPECT_TRUE(o.destroyed());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // The child goes before its parent, and each is disabled before it is destroyed.
    EXPECT_EQ(journal, (Journal{"b.disable", "b.destroy", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto& o = Create("a");
    auto& r = o.AddComponent<Recorder>(journal, "a");
    Ref<Recorder> ref(r);
    engine.Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "a.destroy");
}

TEST_F(Lifecycle, EmptyRefThrowsNullReference) {
    Ref<SceneObject> empty;
    EXPECT_FALSE(empty);
    // Using an empty reference throws an error the caller can catch, where a raw null pointer
    // would be undefined behaviour.
    EXPECT_THROW(empty->SetActive(true), NullReferenceError);
    auto& o = Create("a");
    Ref<SceneObject> ref(o);
    engine.DestroyImmediate(o);
    // get() reports a destroyed object as a null pointer, while dereferencing the same reference
    // throws.
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW(*ref, NullReferenceError);
    // A new object reusing the slot is not reached through the old handle.
    auto& again = Create("b");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<SceneObject>(again));
}

struct Thrower : Component {
    int updates = 0;
    void OnUpdate() override {
        // Counted before the throw, so the number shows that the hook was entered.
        ++updates;
        throw ArgumentOutOfRangeError("boom");
    }
};
struct Counter : Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

TEST_F(Lifecycle, ExceptionInOneComponentIsLoggedAndTheFrameGoesOn) {
    auto& o = Create("a");
    auto& t = o.AddComponent<Thrower>();
    // Runs after the thrower, so its count grows only if the exception is caught per component and
    // not around the whole frame.
    auto& c = Create("b").AddComponent<Counter>();
    LogCapture capture;
    Step(2);
    // Throwing does not switch a component off: it is called again in the second frame and logs a
    // second error.
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(c.updates, 2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    // The entry names the hook, the component's type, the object and the exception's text.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "OnUpdate (Thrower on 'a'): boom"));
}

TEST_F(Lifecycle, ComponentLookupOnObjectChildrenAndParents) {
    auto& root = Create("root");
    auto& mid = Create("mid", &root.transform());
    auto& leaf = Create("leaf", &mid.transform());
    auto& c = leaf.AddComponent<Counter>();
    auto& t = root.AddComponent<Thrower>();
    // Lookups on objects and parents still find a disabled component; it is an inactive object
    // that hides one, as the next checks show.
    t.SetEnabled(false);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), &c);
    EXPECT_EQ(leaf.GetComponentInParent<Thrower>(), &t);
    EXPECT_EQ(leaf.GetComponent<Thrower>(), nullptr);
    // Makes leaf inactive as well, through its parent, so its counter is found only when inactive
    // objects are asked for.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(true), &c);
    // Every component is a Component, so this counts the thrower on root and the counter on leaf.
    EXPECT_EQ(root.GetComponentsInChildren<Component>(true).size(), 2u);
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveObjects) {
    auto& a = Create("a");
    auto& ca = a.AddComponent<Counter>();
    auto& cb = Create("b").AddComponent<Counter>();
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), &ca);
    a.SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), &cb);
    cb.object().SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Counter>(), nullptr);
    // Looking up by name skips inactive objects in the same way as looking up by type.
    EXPECT_EQ(engine.Find("a"), nullptr);
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeOwed) {
    auto& r = Create("a").AddComponent<Recorder>(journal, "a");
    r.recordFrames = true;
    auto fixedCount = [&] { return std::count(journal.begin(), journal.end(), "a.fixed"); };
    Step(1, 0.05f);  // 2.5 steps owed
    EXPECT_EQ(fixedCount(), 2);
    Step(1, 0.05f);  // 0.5 carried + 2.5
    EXPECT_EQ(fixedCount(), 5);
    Time::SetTimeScale(0.5f);
    // 0.04 s at half speed owes 0.02 s, one step. The frame before used up all that was carried:
    // 0.01 + 0.05 s made three steps.
    Step(1, 0.04f);
    EXPECT_EQ(fixedCount(), 6);
    // At scale zero no game time passes, so ten frames owe no step, while the unscaled time goes
    // on.
    Time::SetTimeScale(0);
    Step(10, 0.05f);
    EXPECT_EQ(fixedCount(), 6);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
}

TEST_F(Lifecycle, StepWithOneFixedStepPerFrameRunsFixedBeforeUpdate) {
    auto& r = Create("a").AddComponent<Recorder>(journal, "a");
    r.recordFrames = true;
    // Exactly one physics step is owed. The start comes before it, so a component's first physics
    // step finds it already started.
    Step(1, 0.02f);
    EXPECT_EQ(journal,
              (Journal{"a.create", "a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(Lifecycle, ComponentDestroyedBeforeItsFirstFrameIsNeverStarted) {
    auto& o = Create("a");
    auto& r = o.AddComponent<Recorder>(journal, "a");
    auto& kept = o.AddComponent<Recorder>(journal, "b");
    // Marked for destruction before the frame that would start it. The component stays until that
    // frame ends, which is why its disable and destroy follow the start of "b".
    engine.Destroy(r);
    Step(2);
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "b.create", "b.enable", "b.start",
                                "a.disable", "a.destroy"}));
    EXPECT_EQ(o.GetComponent<Recorder>(), &kept);
}

TEST_F(Lifecycle, DestroyingWhatIsAlreadyInactiveDoesNotDisableItAgain) {
    struct Case {
        const char* name;
        // Makes the recorder on `leaf` inactive one way or another, then destroys something.
        std::function<void(SceneObject& root, SceneObject& leaf, Recorder& r)> act;
    };
    const Case cases[] = {
        {"inactive object",
         [&](SceneObject&, SceneObject& leaf, Recorder&) {
             leaf.SetActive(false);
             engine.Destroy(leaf);
         }},
        {"object under an inactive parent",
         [&](SceneObject& root, SceneObject&, Recorder&) {
             // Neither the recorder nor its own object is touched here; both the deactivation and
             // the destruction reach it from the parent.
             root.SetActive(false);
             engine.Destroy(root);
         }},
        {"disabled component's object",
         [&](SceneObject&, SceneObject& leaf, Recorder& r) {
             // Here the object stays active and just the component is off, so the check has to
             // consider both switches.
             r.SetEnabled(false);
             engine.Destroy(leaf);
         }},
        {"component of an inactive object",
         [&](SceneObject&, SceneObject& leaf, Recorder& r) {
             leaf.SetActive(false);
             engine.Destroy(r);
         }},
        {"inactive object destroyed at once",
         [&](SceneObject&, SceneObject& leaf, Recorder&) {
             leaf.SetActive(false);
             engine.DestroyImmediate(leaf);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& root = Create("root");
        auto& leaf = Create("leaf", &root.transform());
        auto& r = leaf.AddComponent<Recorder>(journal, "leaf");
        // Starts the recorder, so the journal, cleared next, will hold nothing but what the case
        // itself causes.
        Step();
        journal.clear();
        c.act(root, leaf, r);
        Step();
        // The one disable is the deactivation's.
        EXPECT_EQ(journal, (Journal{"leaf.disable", "leaf.destroy"}));
        // Empties the engine, so the root left over from one case does not reach the next.
        engine.Shutdown();
        journal.clear();
    }
}

namespace {
// Notes the frame time each per-frame hook reads.
struct TimeReader : Component {
    // The readings of each hook, one per call, kept apart so that a wrong time in one of them
    // shows.
    std::vector<float> fixed, update, late;
    // The frame start's reading, through a system.
    struct AtFrameStart : System {
        std::vector<float> seen;
        void BeginFrame() override { seen.push_back(Time::deltaTime()); }
    };
    void OnFixedUpdate() override { fixed.push_back(Time::deltaTime()); }
    void OnUpdate() override { update.push_back(Time::deltaTime()); }
    void OnLateUpdate() override { late.push_back(Time::deltaTime()); }
};
}  // namespace

TEST_F(Lifecycle, PhysicsStepsReadTheStepLengthAndTheRestOfTheFrameItsScaledTime) {
    auto& r = Create("a").AddComponent<TimeReader>();
    // A system reads the time at the start of the frame, before or after which no component hook
    // would tell.
    auto& start = engine.AddSystem<TimeReader::AtFrameStart>();
    Step(1, 0.05f);  // two physics steps of 0.02 s
    Time::SetTimeScale(0.5f);
    Step(1, 0.04f);  // 0.02 s of game time owed, plus the 0.01 s carried: one step
    // A physics step reads 0.02 s whatever the time scale; slower time gives fewer steps, not
    // shorter ones.
    EXPECT_EQ(r.fixed, (std::vector<float>{0.02f, 0.02f, 0.02f}));
    // The second frame lasted 0.04 s at half speed, so 0.02 s.
    EXPECT_EQ(r.update, (std::vector<float>{0.05f, 0.02f}));
    // The step length is in force during physics alone. Were it not put back afterwards, the first
    // frame's update and late update would read 0.02 instead of 0.05.
    EXPECT_EQ(r.late, r.update);
    EXPECT_EQ(start.seen, r.update);
}

TEST_F(Lifecycle, ANegativeFrameTimeCountsAsZero) {
    // Runs the clocks up first, so that a step backwards could be seen.
    Step(3);
    const double time = engine.time().time, unscaled = engine.time().unscaledTime;
    const uint64_t frame = engine.time().frameCount;
    Step(1, -0.5f);
    // The frame itself still counts; just its length is taken as zero.
    EXPECT_EQ(engine.time().frameCount, frame + 1);
    EXPECT_EQ(engine.time().time, time);
    EXPECT_EQ(engine.time().unscaledTime, unscaled);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
}

namespace {
struct LateCounter : System {
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};
}  // namespace

TEST_F(Lifecycle, LateUpdateReachesEveryComponentAndEverySystem) {
    Time::SetFixedDeltaTime(1.0f);  // no physics step in these frames
    auto& first = engine.AddSystem<LateCounter>();
    auto& second = engine.AddSystem<LateCounter>();
    for (const char* name : {"a", "b", "c"})
        Create(name).AddComponent<Recorder>(journal, name).recordFrames = true;
    // The first frame also holds the starts. Clearing the journal after it leaves two frames with
    // nothing but updates and late updates.
    Step();
    journal.clear();
    Step(2);
    // Every component updates before the first late update, so a late hook can rely on all updates
    // of its frame.
    const Journal frame = {"a.update", "b.update", "c.update", "a.late", "b.late", "c.late"};
    Journal twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(journal, twice);
    // Three frames, since the counters are not reset along with the journal.
    EXPECT_EQ(first.lateUpdates, 3);
    EXPECT_EQ(second.lateUpdates, 3);
}

TEST_F(Lifecycle, ComponentCountFollowsAdditionsAndDestruction) {
    // Measured against the count at the beginning, so components that may already be there do not
    // matter.
    const size_t before = engine.componentCount();
    auto& o = Create("a");
    auto& a = o.AddComponent<Counter>();
    o.AddComponent<Counter>();
    Create("b").AddComponent<Counter>();
    EXPECT_EQ(engine.componentCount(), before + 3);
    engine.Destroy(a);
    // The count drops once the frame has ended and the component is really gone.
    Step();
    EXPECT_EQ(engine.componentCount(), before + 2);
    engine.Destroy(o);
    Step();
    // Destroying o took its remaining counter along; the one on "b" is left.
    EXPECT_EQ(engine.componentCount(), before + 1);
}

namespace {
// Deactivates its own object once, from one of its hooks.
struct Deactivates : Recorder {
    using Recorder::Recorder;
    // Picks the hook that deactivates: OnCreate when true, OnEnable when false.
    bool inCreate = true;
    // Set by the first deactivation. Without it, reactivating the object would make the OnEnable
    // variant switch it off again.
    bool done = false;
    void OnCreate() override {
        // The base hook goes first, so the journal has its entry before the deactivation adds
        // others.
        Recorder::OnCreate();
        if (inCreate) Deactivate();
    }
    void OnEnable() override {
        Recorder::OnEnable();
        if (!inCreate) Deactivate();
    }
    void Deactivate() {
        if (std::exchange(done, true)) return;
        object().SetActive(false);
    }
};
}  // namespace

TEST_F(Lifecycle, GroupedCreationAwakensEveryObjectTopDownOnceTheTreeExists) {
    {
        // While the scope lives, new components get no hooks; its end, at the closing brace, runs
        // them for the whole group.
        Engine::CreationScope scope(engine);
        auto& root = Create("root");
        root.AddComponent<Recorder>(journal, "root");
        for (const char* name : {"first", "second"})
            Create(name, &root.transform()).AddComponent<Recorder>(journal, name);
        EXPECT_TRUE(journal.empty()) << "nothing before the group ends";
    }
    // Each object is created and enabled before the next one begins, parent first and the children
    // in the order they were made.
    EXPECT_EQ(journal, (Journal{"root.create", "root.enable", "first.create", "first.enable",
                                "second.create", "second.enable"}));

    // A hook that deactivates its own object stops the awakening of the components after it.
    for (const bool inCreate : {true, false}) {
        SCOPED_TRACE(inCreate ? "deactivated in OnCreate" : "deactivated in OnEnable");
        journal.clear();
        SceneObject* o = nullptr;
        {
            Engine::CreationScope scope(engine);
            o = &Create("o");
            // Setting inCreate after AddComponent has returned is in time only because the scope
            // holds OnCreate back. Outside a scope the hook would already have run with the
            // default.
            o->AddComponent<Deactivates>(journal, "first").inCreate = inCreate;
            o->AddComponent<Recorder>(journal, "later");
        }
        // The deactivating hook runs, and nothing after it: no enable once deactivated in
        // OnCreate, no later component created.
        EXPECT_EQ(journal.front(), "first.create");
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "first.enable"), inCreate ? 0 : 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "later.create"), 0);
        journal.clear();
        o->SetActive(true);
        // Activating again carries on where it stopped. "first" is enabled but not created a
        // second time, and "later" gets the create and enable it missed. Both variants end alike.
        EXPECT_EQ(journal, (Journal{"first.enable", "later.create", "later.enable"}));
    }
}

namespace {
// Does something to itself or around it from its OnCreate, once.
struct ActsInCreate : Recorder {
    ActsInCreate(Journal& journal, std::string name, void (*what)(ActsInCreate&))
        : Recorder(journal, std::move(name)), act(what) {}
    // A plain function pointer, which the lambdas in the case tables convert to because they
    // capture nothing.
    void (*act)(ActsInCreate&);
    void OnCreate() override {
        Recorder::OnCreate();
        // act is emptied before the call and not after it, because by then this object may be
        // freed. For the same reason nothing may follow the call.
        if (auto* a = std::exchange(act, nullptr)) a(*this);  // may destroy this
    }
};

// Each recorder's OnEnable and OnDisable calls in order, as '+' and '-'.
std::map<std::string, std::string> EnablesAndDisables(const Journal& journal) {
    std::map<std::string, std::string> calls;
    for (const std::string& entry : journal) {
        // Splits at the last dot, so a name that contains dots stays whole.
        const size_t dot = entry.rfind('.');
        const std::string hook = entry.substr(dot + 1);
        // Makes an entry for each name in the journal, whatever the hook. A component that was
        // created but never enabled therefore has an empty string here, which a later test looks
        // up with at().
        std::string& seq = calls[entry.substr(0, dot)];
        if (hook == "enable") seq += '+';
        if (hook == "disable") seq += '-';
    }
    return calls;
}
}  // namespace

// An OnCreate that destroys its object, or its own component, at once: what is freed is not
// touched again, and the component after it is still created and enabled when the object stays.
TEST_F(Lifecycle, AnOnCreateThatDestroysAtOnceLeavesTheRestOfTheCreationSound) {
    struct Case {
        const char* name;
        void (*act)(ActsInCreate&);
        bool objectStays;
    };
    const Case cases[] = {
        {"its object", [](ActsInCreate& a) { a.engine().DestroyImmediate(a.object()); }, false},
        {"its component", [](ActsInCreate& a) { a.engine().DestroyImmediate(a); }, true},
    };
    for (const Case& c : cases) {
        // In a group OnCreate runs when the scope ends, with all components in place; one by one
        // it runs inside AddComponent. The two reach the destruction from different points.
        for (const bool grouped : {true, false}) {
            SCOPED_TRACE(std::string("destroys ") + c.name +
                         (grouped ? ", grouped creation" : ", one by one"));
            journal.clear();
            // A Ref and not a plain reference, as the object may be destroyed while it is still
            // being put together.
            Ref<SceneObject> o;
            {
                // Optional, so that one block serves both ways of creating. It ends with the
                // block, before the first frame.
                std::optional<Engine::CreationScope> scope;
                if (grouped) scope.emplace(engine);
                o = Create("o");
                o->AddComponent<Recorder>(journal, "before");
                o->AddComponent<ActsInCreate>(journal, "actor", c.act);  // gone: not kept
                // One by one, the object may be gone by now. In a group it is still there, as no
                // hook has run, and "after" is added and then dropped with it.
                if (o) o->AddComponent<Recorder>(journal, "after");
            }
            Step();
            const auto count = [&](const char* entry) {
                return std::count(journal.begin(), journal.end(), entry);
            };
            EXPECT_EQ(static_cast<bool>(o), c.objectStays);
            EXPECT_EQ(count("actor.create"), 1);
            // The actor is gone once its OnCreate returns, so enabling it would touch freed
            // memory.
            EXPECT_EQ(count("actor.enable"), 0);
            EXPECT_EQ(count("after.enable"), c.objectStays ? 1 : 0);
            EXPECT_EQ(count("after.start"), c.objectStays ? 1 : 0);
            if (o) engine.Destroy(*o);
            Step();
        }
    }
}

TEST_F(Lifecycle, EnableAndDisableAlternateStartingWithEnableWhateverAnOnCreateDoes) {
    struct Case {
        const char* name;
        void (*act)(ActsInCreate&);
        // Covers the whole run, including the later part where everything is switched back on.
        // "disables itself" is therefore true: the test enables the actor afterwards.
        bool actorEnabled;  // whether the acting component is ever enabled
        // Alone, the object goes while AddComponent is still adding the component.
        bool groupedOnly = false;
    };
    const Case cases[] = {
        {"deactivates its object", [](ActsInCreate& a) { a.object().SetActive(false); }, true},
        {"deactivates its parent", [](ActsInCreate& a) { a.object().parent()->SetActive(false); },
         true},
        {"disables itself", [](ActsInCreate& a) { a.SetEnabled(false); }, true},
        {"disables and enables itself",
         [](ActsInCreate& a) {
             a.SetEnabled(false);
             a.SetEnabled(true);
         },
         true},
        {"deactivates its object and destroys it at the end of the frame",
         [](ActsInCreate& a) {
             // The object is inactive when its hook returns and is gone after the first frame, so
             // switching things back on comes too late for the actor to be enabled.
             a.object().SetActive(false);
             a.engine().Destroy(a.object());
         },
         false},
        {"destroys its object at once",
         [](ActsInCreate& a) { a.engine().DestroyImmediate(a.object()); }, false, true},
    };
    for (const Case& c : cases) {
        for (const bool grouped : {true, false}) {
            if (c.groupedOnly && !grouped) continue;
            SCOPED_TRACE(std::string(c.name) + (grouped ? ", grouped creation" : ", one by one"));
            // root / leaf: before, actor, after.
            Ref<SceneObject> root, leaf;
            Ref<ActsInCreate> actor;
            {
                std::optional<Engine::CreationScope> scope;
                if (grouped) scope.emplace(engine);
                root = Create("root");
                root->AddComponent<Recorder>(journal, "root");
                leaf = Create("leaf", &root->transform());
                leaf->AddComponent<Recorder>(journal, "before");
                // In a group the actor's hook has not run yet, so the returned reference is good
                // to keep. One by one, a hook that destroyed the object would leave it dangling,
                // hence groupedOnly.
                actor = &leaf->AddComponent<ActsInCreate>(journal, "actor", c.act);
                leaf->AddComponent<Recorder>(journal, "after");
            }
            Step();
            // Everything back on, a frame, then everything gone.
            if (root) root->SetActive(true);
            // Each reference is tested first, since some cases have destroyed what it pointed to.
            if (leaf) leaf->SetActive(true);
            if (actor) actor->SetEnabled(true);
            Step();
            // Destroys what is left, which adds the last disable to any component still enabled.
            engine.Shutdown();

            const std::map<std::string, std::string> calls = EnablesAndDisables(journal);
            for (const auto& [name, seq] : calls) {
                // Grown in pairs until it is at least as long as the recorded calls. A lone "+" is
                // compared with "+-" and fails, so the check wants each enable matched by a
                // disable and not just the right order.
                std::string alternating;
                while (alternating.size() < seq.size()) alternating += "+-";
                EXPECT_EQ(seq, alternating) << name << " in " << ::testing::PrintToString(journal);
            }
            // The actor has an entry in every case because its OnCreate is always recorded; empty
            // means it was never enabled.
            EXPECT_EQ(calls.at("actor").empty(), !c.actorEnabled);
            journal.clear();
        }
    }
}

TEST_F(Lifecycle, AGuardedCallLogsWhatItThrowsAndTakesItsCallableAsItComes) {
    {
        LogCapture log;
        // Reaching the next line is part of the check: the exception stops in Guard and does not
        // come out to the caller.
        Engine::Guard("Test callback", nullptr, [] { throw std::runtime_error("boom"); });
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Test callback: boom"));
        // An int carries no message and is no std::exception, so it needs a handler of its own.
        Engine::Guard("Odd callback", nullptr, [] { throw 7; });
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Odd callback: unknown exception"));
    }
    // Skips the allocation check alone; the logging checks above have run by then.
    if (!testing_support::HeapWatch::Available()) GTEST_SKIP() << "no allocation hooks here";
    // A capture past any std::function's own storage.
    double sum = 0;
    const double a = 1, b = 2, c = 3, d = 4, e = 5;
    const uint64_t allocations = testing_support::HeapWatch::Count([&] {
        Engine::Guard("Wide callback", nullptr, [&sum, a, b, c, d, e] { sum = a + b + c + d + e; });
    });
    // Wrapping this lambda in a std::function would have to allocate, so zero shows that Guard
    // calls it as it was passed.
    EXPECT_EQ(allocations, 0u);
    // Shows that the callable did run, since a call that never happened would not allocate either.
    EXPECT_EQ(sum, 15);
}
