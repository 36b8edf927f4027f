// Animator state machines, animation events and the clip player, stepped frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

using Calls = std::vector<std::string>;

// Stands in for the components that designers point animation events at.
struct Receiver : Component {
    // Operations append in the order they are called, so comparing the whole list checks the order
    // of events as well as how often each one arrived.
    Calls calls;
    // Both pointers are optional. While they are null, Restart only records its call.
    Animator* rebinds = nullptr;
    ClipPlayer* stops = nullptr;
    void Hit() { calls.push_back("Hit"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so an argument of 0.5 is recorded as "Scale
    // 0.500000".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    // Calls back into the player that is delivering the event at that moment. The call is recorded
    // first, so the log shows the event even though the rest of its pass is dropped.
    void Restart() {
        calls.push_back("Restart");
        if (rebinds) rebinds->Rebind();
        if (stops) stops->Stop();
    }
};

// SetUp calls this before each test, but the registry is global and outlives the fixture. The
// initialiser of a function-local static runs once per process, so the type is added only once.
// Events find operations by these strings, so an event named "Hit" needs the operation "Hit".
void RegisterReceiver() {
    static const bool once = [] {
        TypeRegistry::Global()
            .AddComponent<Receiver>("AnimationTest.Receiver")
            .Operation("Hit", &Receiver::Hit)
            .Operation("Count", &Receiver::Count)
            .Operation("Scale", &Receiver::Scale)
            .Operation("Say", &Receiver::Say)
            .Operation("Restart", &Receiver::Restart);
        return true;
    }();
    (void)once;
}

// Sets no type, so the tests rely on a parameter being a trigger unless it says otherwise.
AnimatorParameter Trigger(std::string name) {
    return {.name = std::move(name)};
}

// Names only the parameter and leaves the condition's mode and threshold at their defaults, which
// for a trigger means "is set". There is no exit time either, so the transition can be taken on
// the first frame after the trigger is set.
AnimatorTransition OnTrigger(std::string from, std::string to, std::string trigger) {
    return {.from = std::move(from),
            .to = std::move(to),
            .conditions = {{.parameter = std::move(trigger)}}};
}

class AnimationTest : public EngineTest {
protected:
    void SetUp() override { RegisterReceiver(); }

    // The returned reference stays valid when a test creates more controllers: the vector may move
    // its unique_ptrs as it grows, but the controllers they own stay where they are.
    AnimatorController& NewController(std::vector<AnimatorState> states,
                                      std::vector<AnimatorTransition> transitions = {},
                                      std::vector<AnimatorParameter> parameters = {}) {
        auto& c = *controllers_.emplace_back(std::make_unique<AnimatorController>());
        c.name = "TestController";
        c.states = std::move(states);
        c.transitions = std::move(transitions);
        c.parameters = std::move(parameters);
        return c;
    }
    // No step is needed afterwards: callers read the state and set parameters straight away.
    Animator& AddAnimator(SceneObject& o, AnimatorController& c) {
        auto& a = o.AddComponent<Animator>();
        a.controller = c;
        return a;
    }

private:
    // Keeps the controllers alive while the animators use them. An animator refers to its
    // controller rather than to a copy, as the any-state test shows by editing a transition after
    // the assignment.
    std::vector<std::unique_ptr<AnimatorController>> controllers_;
};

// --- State machine ---

TEST_F(AnimationTest, TriggerTakesItsTransitionOnceAndIsConsumed) {
    auto& c = NewController({{.name = "Idle", .loop = true}, {.name = "Run", .loop = true}},
                            {OnTrigger("Idle", "Run", "go"), OnTrigger("Run", "Idle", "stop")},
                            {Trigger("go"), Trigger("stop")});
    auto& a = AddAnimator(Create("dog"), c);
    // No default state is named, so the animator starts in the first one listed and stays there
    // while no trigger is set.
    Step(3);
    EXPECT_TRUE(a.IsInState("Idle"));

    // The parameter is set by hash here and read by name below, so both forms must reach the same
    // trigger.
    a.SetTrigger(Animator::StringToHash("go"));
    EXPECT_TRUE(a.GetBool("go"));
    Step();
    EXPECT_TRUE(a.IsInState("Run"));
    EXPECT_FALSE(a.GetBool("go")) << "taking the transition consumes its trigger";
    EXPECT_EQ(a.GetCurrentStateInfo().nameHash, Animator::StringToHash("Run"));

    // A trigger that nothing in the current state tests waits until a transition uses it.
    a.SetTrigger("go");
    // Run's only transition tests "stop", so five frames go by without touching "go".
    Step(5);
    EXPECT_TRUE(a.IsInState("Run"));
    EXPECT_TRUE(a.GetBool("go"));
    a.SetTrigger("stop");
    // Both triggers are set now, yet one frame takes one transition: "stop" leads to Idle, and
    // "go" has to wait for the next frame to lead back to Run.
    Step();
    EXPECT_TRUE(a.IsInState("Idle"));
    Step();
    EXPECT_TRUE(a.IsInState("Run")) << "the waiting trigger is taken from the new state";
    EXPECT_FALSE(a.GetBool("go"));

    a.SetTrigger("stop");
    // Run does have a transition on "stop", so the state would change on the next frame if the
    // reset left the trigger set.
    a.ResetTrigger("stop");
    Step(3);
    EXPECT_TRUE(a.IsInState("Run"));
}

TEST_F(AnimationTest, AnyStateTransitionsComeFirstAndDoNotReenterTheirTarget) {
    // Both transitions test the same trigger, and the any-state one is listed second. Reaching
    // Hurt therefore shows that its kind decides, not its place in the list.
    auto& c =
        NewController({{.name = "Idle"}, {.name = "Run"}, {.name = "Hurt"}},
                      {OnTrigger("Idle", "Run", "go"),
                       {.fromAnyState = true, .to = "Hurt", .conditions = {{.parameter = "go"}}}},
                      {Trigger("go")});
    auto& a = AddAnimator(Create("runner"), c);
    a.SetTrigger("go");
    Step();
    EXPECT_TRUE(a.IsInState("Hurt"));
    Step(10);  // let the state's time run so that a re-entry would show
    a.SetTrigger("go");
    Step();
    EXPECT_TRUE(a.IsInState("Hurt"));
    // States last one second by default. At least 11 frames have run in Hurt, about 0.18 of its
    // length, while a state entered on this frame would show no more than one frame, about 0.017.
    EXPECT_GT(a.GetCurrentStateInfo().normalizedTime, 0.15f) << "the state was not entered again";
    EXPECT_TRUE(a.GetBool("go")) << "a transition not taken leaves its trigger set";

    // "go" is still set from the refused attempt, so changing the flag is enough for the next
    // frame to take the transition.
    c.transitions[1].canTransitionToSelf = true;
    Step();
    EXPECT_TRUE(a.IsInState("Hurt"));
    // Entering the state again restarts its time, so at most this one frame of 1/60 s, about
    // 0.017, has been counted.
    EXPECT_LT(a.GetCurrentStateInfo().normalizedTime, 0.02f);
    EXPECT_FALSE(a.GetBool("go"));
}

TEST_F(AnimationTest, ConditionsCompareParametersWithTheirThresholds) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    // One transition from A to B with a single condition. The cases with equal values pin down
    // that Greater and Less are strict: 0.5 is neither greater nor less than a threshold of 0.5.
    struct Case {
        T type;
        M mode;
        float threshold;
        float start;  // the default, chosen so that the taken cases don't hold before the set
        float value;  // set with the setter of the type
        // Whether the animator is in B after one frame.
        bool taken;
    };
    const Case cases[] = {
        {T::Bool, M::True, 0, 0, 1, true},
        {T::Bool, M::True, 0, 1, 0, false},
        {T::Bool, M::False, 0, 1, 0, true},
        {T::Bool, M::False, 0, 0, 1, false},
        {T::Float, M::Greater, 0.5f, 0, 0.6f, true},
        {T::Float, M::Greater, 0.5f, 1, 0.5f, false},
        {T::Float, M::Less, 0.5f, 1, 0.4f, true},
        {T::Float, M::Less, 0.5f, 0, 0.5f, false},
        {T::Int, M::Greater, 2, 0, 3, true},
        {T::Int, M::Greater, 2, 5, 2, false},
        {T::Int, M::Less, 2, 5, 1, true},
        {T::Int, M::Equals, 2, 0, 2, true},
        {T::Int, M::Equals, 2, 2, 3, false},
        {T::Int, M::NotEqual, 2, 2, 3, true},
    };
    // Each case gets an object and a controller of its own, so no parameter value or state carries
    // over from the case before.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        // All three defaults come from `start`, and the parameter's type decides which one counts.
        // In the case {Int, Greater, 2, 5, 2} the default of 5 would pass the condition, so a
        // setter that had no effect would show up as a transition taken by mistake.
        const AnimatorParameter p{.name = "p",
                                  .type = k.type,
                                  .defaultBool = k.start != 0,
                                  .defaultInt = static_cast<int>(k.start),
                                  .defaultFloat = k.start};
        auto& c = NewController(
            {{.name = "A"}, {.name = "B"}},
            {{.from = "A",
              .to = "B",
              .conditions = {{.parameter = "p", .mode = k.mode, .threshold = k.threshold}}}},
            {p});
        auto& a = AddAnimator(Create("case" + std::to_string(i)), c);
        // The value is set before the first step, so the condition is never tested against the
        // default. The table holds only Bool, Float and Int, which leaves Int for the default
        // branch.
        switch (k.type) {
            case T::Bool:
                a.SetBool("p", k.value != 0);
                break;
            case T::Float:
                a.SetFloat("p", k.value);
                break;
            default:
                a.SetInteger("p", static_cast<int>(k.value));
                break;
        }
        Step();
        EXPECT_EQ(a.IsInState("B"), k.taken) << "case " << i;
    }
}

TEST_F(AnimationTest, ExitTimeTransitionFollowsTheEndOfTheState) {
    // Exit times are fractions of the state's length, not seconds: 1 on the 0.5 s Intro means 0.5
    // s, or 30 frames. Intro's transition has no condition, so time alone triggers it.
    auto& c = NewController(
        {{.name = "Intro", .length = 0.5f}, {.name = "Loop", .loop = true}, {.name = "Outro"}},
        {{.from = "Intro", .to = "Loop", .hasExitTime = true, .exitTime = 1},
         // Exit time and a condition must both hold.
         {.from = "Loop",
          .to = "Outro",
          .conditions = {{.parameter = "done", .mode = AnimatorConditionMode::True}},
          .hasExitTime = true,
          .exitTime = 0.5f}},
        {{.name = "done", .type = AnimatorParameterType::Bool}});
    auto& a = AddAnimator(Create("title"), c);
    // 15 frames are 0.25 s, half of Intro's 0.5 s.
    Step(15);
    EXPECT_TRUE(a.IsInState("Intro"));
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().length, 0.5f);
    // Frame 29 is at about 0.483 s, just short of the end. The three frames after that pass 0.5 s
    // with room to spare, so rounding of the summed frame times can't change the result.
    Step(14);
    EXPECT_TRUE(a.IsInState("Intro"));
    Step(3);
    EXPECT_TRUE(a.IsInState("Loop"));

    a.SetBool("done", true);
    Step(20);  // 1/3 of the way: the exit time of 0.5 is not reached yet
    EXPECT_TRUE(a.IsInState("Loop"));
    // Loop has now run for more than 40 frames, or 0.67 s of its 1 s, which is past the exit time
    // of 0.5, and "done" has been true throughout.
    Step(20);
    EXPECT_TRUE(a.IsInState("Outro"));
}

TEST_F(AnimationTest, RebindReturnsToTheDefaultStateAndParameterValues) {
    auto& c = NewController(
        {{.name = "Hidden"}, {.name = "Shown"}, {.name = "Closed"}},
        {OnTrigger("Shown", "Closed", "close"), OnTrigger("Hidden", "Shown", "open")},
        {Trigger("open"),
         Trigger("close"),
         {.name = "visible", .type = AnimatorParameterType::Bool, .defaultBool = true},
         {.name = "count", .type = AnimatorParameterType::Int, .defaultInt = 3},
         {.name = "offset", .type = AnimatorParameterType::Float, .defaultFloat = 0.25f}});
    // Names the second state in the list, so starting there can't be mistaken for the fallback to
    // the first.
    c.defaultState = "Shown";
    auto& a = AddAnimator(Create("panel"), c);
    EXPECT_TRUE(a.IsInState("Shown"));
    // Each parameter is moved away from its default, so that every check after the rebind would
    // fail if that value were not restored.
    a.SetTrigger("close");
    a.SetBool("visible", false);
    a.SetInteger("count", -7);
    a.SetFloat("offset", 1.5f);
    Step(10);
    EXPECT_TRUE(a.IsInState("Closed"));
    // Only Hidden has a transition on "open", so in Closed the trigger would stay pending. That
    // gives the rebind something to clear.
    a.SetTrigger("open");

    a.Rebind();
    EXPECT_TRUE(a.IsInState("Shown"));
    // Compared exactly, because the rebind sets the time to zero and no frame has advanced it
    // since.
    EXPECT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_TRUE(a.GetBool("visible"));
    EXPECT_EQ(a.GetInteger("count"), 3);
    EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("offset")), 0.25f);
    EXPECT_FALSE(a.GetBool("open")) << "rebinding clears pending triggers";
    EXPECT_FALSE(a.GetBool("close"));

    // The usual reopen: rebind, then trigger; the trigger acts on the next frame.
    a.SetEnabled(false);
    a.SetEnabled(true);
    a.Rebind();
    // Has to come after Rebind, which would clear the trigger again, as it did with "open" above.
    a.SetTrigger("close");
    Step();
    EXPECT_TRUE(a.IsInState("Closed"));
}

TEST_F(AnimationTest, BadParametersWarnAndBadTransitionsAreReported) {
    // The working transition comes last, so it also shows that the two broken ones before it in
    // the list don't block it.
    auto& c = NewController(
        {{.name = "A"}, {.name = "B"}},
        {{.from = "A", .to = "Nowhere"}, OnTrigger("A", "B", "missing"), OnTrigger("A", "B", "go")},
        {Trigger("go"), {.name = "speed", .type = AnimatorParameterType::Float}});
    auto& a = AddAnimator(Create("broken"), c);
    // The capture opens after the controller was assigned and still receives the errors about the
    // transitions, so they are reported when the animator is first used, not at the assignment.
    LogCapture capture;
    a.SetTrigger("nope");
    a.SetInteger("speed", 2);
    EXPECT_EQ(a.GetFloat("nope"), 0.0f);
    // One warning each for setting an unknown trigger, for using the integer setter on a float and
    // for reading an unknown float. The broken transitions are logged as errors and don't add to
    // this count.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'nope'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "float"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "missing"));
    // A setter of the wrong type is ignored rather than converted: the value stays at its default
    // of 0 instead of becoming 2.
    EXPECT_EQ(a.GetFloat("speed"), 0.0f);

    Step(2);
    EXPECT_TRUE(a.IsInState("A")) << "broken transitions are never taken";
    a.SetTrigger("go");
    Step();
    EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimationTest, AnimatorWithoutControllerHasNoState) {
    auto& a = Create("bare").AddComponent<Animator>();
    Step(2);
    // Without a controller even the empty name matches no state, although the state info below has
    // an empty name.
    EXPECT_FALSE(a.IsInState(""));
    EXPECT_TRUE(a.GetCurrentStateInfo().name.empty());
    auto& c = NewController({{.name = "Idle"}});
    a.controller = c;
    EXPECT_TRUE(a.IsInState("Idle")) << "assigning a controller binds it";
}

// --- Events ---

TEST_F(AnimationTest, TimedEventsReachTheObjectsComponentsOncePerPass) {
    // The events cover both ends of the state, two events at one time that must arrive in list
    // order, and arguments of each kind: none, int, float and string.
    auto& c =
        NewController({{.name = "Unbox",
                        .length = 1,
                        .events = {{.time = 0, .name = "Hit"},
                                   {.time = 0.5f, .name = "Count", .argument = 7},
                                   {.time = 0.5f, .name = "Scale", .argument = 0.5f},
                                   {.time = 1, .name = "Say", .argument = std::string("done")}}}});
    auto& stage = Create("stage");
    auto& receiver = stage.AddComponent<Receiver>();
    auto& muted = stage.AddComponent<Receiver>();
    muted.SetEnabled(false);
    auto& elsewhere = Create("elsewhere").AddComponent<Receiver>();
    auto& a = AddAnimator(stage, c);
    Calls heard;
    // Listeners are given only the event's name, so they hear "Count" where the receiver records
    // "Count 7".
    a.onEvent.AddListener([&](const std::string& name) { heard.push_back(name); });

    // The event at time 0 belongs to the first frame, so the span a frame covers has to include
    // the start of the pass.
    Step();
    EXPECT_EQ(receiver.calls, Calls({"Hit"}));
    // 29 frames so far, about 0.483 s, which is just before the two events at 0.5 s.
    Step(28);
    EXPECT_EQ(receiver.calls.size(), 1u);
    Step(2);  // past 0.5 s
    EXPECT_EQ(receiver.calls, Calls({"Hit", "Count 7", "Scale 0.500000"}));
    Step(60);  // past the end, and on: a state that doesn't loop plays its events once
    EXPECT_EQ(receiver.calls, Calls({"Hit", "Count 7", "Scale 0.500000", "Say done"}));
    EXPECT_EQ(heard, Calls({"Hit", "Count", "Scale", "Say"}));
    EXPECT_TRUE(muted.calls.empty()) << "disabled components get nothing";
    EXPECT_TRUE(elsewhere.calls.empty()) << "events stay on the animator's object";

    a.Rebind();
    Step();
    EXPECT_EQ(receiver.calls.back(), "Hit") << "a rebind starts the pass again";
}

TEST_F(AnimationTest, LoopingStateFiresItsEventsOnEveryPass) {
    auto& c = NewController({{.name = "Walk",
                              .length = 0.25f,
                              .loop = true,
                              .events = {{.time = 0, .name = "Count", .argument = 0},
                                         {.time = 0.25f, .name = "Count", .argument = 1}}}});
    auto& o = Create("walker");
    auto& receiver = o.AddComponent<Receiver>();
    AddAnimator(o, c);
    // The fifth pass has begun but not ended, which gives five starts and four ends. Where one
    // pass meets the next, the end event "Count 1" comes before the start event "Count 0".
    Step(66);  // 1.1 s: passes begin at 0, .25, .5, .75 and 1; ends at .25, .5, .75 and 1
    EXPECT_EQ(receiver.calls, Calls({"Count 0", "Count 1", "Count 0", "Count 1", "Count 0",
                                     "Count 1", "Count 0", "Count 1", "Count 0"}));

    // One long frame wraps the loop more than once; each pass still delivers.
    receiver.calls.clear();
    Step(1, 0.3f);  // from 1.1 s to 1.4 s: ends at 1.25, a pass starts at 1.25
    EXPECT_EQ(receiver.calls, Calls({"Count 1", "Count 0"}));
    receiver.calls.clear();
    Step(1, 0.3f);  // to 1.7 s: the pass at 1.5
    EXPECT_EQ(receiver.calls, Calls({"Count 1", "Count 0"}));
}

TEST_F(AnimationTest, MismatchedEventArgumentIsLoggedAndOthersStillReceive) {
    // "Count" takes an int but is given a string. All three events are due in the same frame, so a
    // failure in the first could disturb the ones after it.
    auto& c =
        NewController({{.name = "Pop",
                        .events = {{.time = 0, .name = "Count", .argument = std::string("seven")},
                                   {.time = 0, .name = "Say", .argument = std::string("after")},
                                   {.time = 0, .name = "Unheard"}}}});
    auto& o = Create("pop");
    auto& first = o.AddComponent<Receiver>();
    auto& second = o.AddComponent<Receiver>();
    AddAnimator(o, c);
    LogCapture capture;
    Step();
    EXPECT_EQ(capture.Count(LogLevel::Error), 2) << "one per receiver of the mismatched event";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Count"));
    // An event that no component has an operation for is only a warning, and it names both the
    // event and the object.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'Unheard' on 'pop' has no receiver"));
    EXPECT_EQ(first.calls, Calls({"Say after"}));
    EXPECT_EQ(second.calls, Calls({"Say after"}));
}

TEST_F(AnimationTest, RebindFromAnEventEndsThatPass) {
    auto& c = NewController(
        {{.name = "Pass",
          .length = 1,
          .events = {{.time = 0.1f, .name = "Restart"}, {.time = 0.1f, .name = "Hit"}}}});
    auto& o = Create("restarter");
    auto& receiver = o.AddComponent<Receiver>();
    // The receiver rebinds the same animator that is calling it, while that animator is still
    // working through its events.
    receiver.rebinds = &AddAnimator(o, c);
    // The time 0.1 s is reached after about 6 frames. "Hit" is due at the same time but comes
    // second in the list, so the rebind drops it.
    Step(8);  // past 0.1 s once
    EXPECT_EQ(receiver.calls, Calls({"Restart"}));
    // 15 frames in all. Each pass needs at least 6 frames to reach 0.1 s, so the second "Restart"
    // comes from about frame 12 on and a third can't come before frame 18.
    Step(7);  // the new pass reaches 0.1 s again
    EXPECT_EQ(receiver.calls, Calls({"Restart", "Restart"}));
}

// --- Clip player ---

class ClipPlayerTest : public AnimationTest {
protected:
    // The order of the clips matters: "In" is first, so Play() without a default picks it, and one
    // test edits it as clips[0]. The events need a Receiver on the same object to be recorded.
    ClipPlayer& AddPlayer(SceneObject& o) {
        auto& p = o.AddComponent<ClipPlayer>();
        p.clips = {{.name = "In",
                    .length = 0.5f,
                    .events = {{.time = 0, .name = "Hit"},
                               {.time = 0.5f, .name = "Say", .argument = std::string("in")}}},
                   {.name = "Out", .length = 0.75f},
                   {.name = "Spin",
                    .length = 0.2f,
                    .loop = true,
                    .events = {{.time = 0.1f, .name = "Count", .argument = 1}}}};
        return p;
    }
};

TEST_F(ClipPlayerTest, PlayReturnsTheLengthAndFiresEventsUntilTheEnd) {
    auto& o = Create("cover");
    auto& receiver = o.AddComponent<Receiver>();
    auto& p = AddPlayer(o);
    // Adding a player with clips doesn't start it; playback waits for Play.
    Step();
    EXPECT_FALSE(p.IsPlaying());

    EXPECT_FLOAT_EQ(p.Play("In"), 0.5f);
    EXPECT_TRUE(p.IsPlaying("In"));
    EXPECT_FALSE(p.IsPlaying("Out"));
    // 29 frames are about 0.483 s, so the event at 0.5 s is still to come. Two more frames pass
    // it.
    Step(29);
    EXPECT_EQ(receiver.calls, Calls({"Hit"}));
    Step(2);
    EXPECT_EQ(receiver.calls, Calls({"Hit", "Say in"})) << "the event at the end fires as it stops";
    EXPECT_FALSE(p.IsPlaying());
    Step(30);
    EXPECT_EQ(receiver.calls.size(), 2u);

    EXPECT_FLOAT_EQ(p.Play("Spin"), 0.2f);
    // The next event would be due at 0.5 s, which keeps the count clear of rounding.
    Step(27);  // 0.45 s of a 0.2 s loop: passes at 0.1 and 0.3
    EXPECT_EQ(receiver.calls, Calls({"Hit", "Say in", "Count 1", "Count 1"}));
    EXPECT_TRUE(p.IsPlaying("Spin"));
    // A looping clip doesn't end by itself. The 30 frames after the stop cover more than two
    // loops, so an event that still got through would be counted.
    p.Stop();
    Step(30);
    EXPECT_EQ(receiver.calls.size(), 4u);
    EXPECT_EQ(p.currentClip(), nullptr);
}

TEST_F(ClipPlayerTest, UnknownClipLogsAnErrorAndLeavesPlaybackAlone) {
    auto& o = Create("cover");
    auto& p = AddPlayer(o);
    p.Play("Out");
    Step(5);
    LogCapture capture;
    EXPECT_EQ(p.Play("Sideways"), 0.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'Sideways'"));
    EXPECT_TRUE(p.IsPlaying("Out"));
    // The five frames played before the failed call are still there, so it neither restarted nor
    // stopped "Out".
    EXPECT_NEAR(p.time(), 5 * kFrame, 1e-5f);
}

TEST_F(ClipPlayerTest, DefaultClipPlaysFromTheStart) {
    auto& o = Create("text");
    auto& receiver = o.AddComponent<Receiver>();
    auto& p = AddPlayer(o);
    EXPECT_FLOAT_EQ(p.Play(), 0.5f) << "without a default, the first clip";
    Step(10);
    // Playing the clip that is already running starts it over instead of letting it continue from
    // frame 10.
    EXPECT_FLOAT_EQ(p.Play(), 0.5f);
    EXPECT_EQ(p.time(), 0.0f);
    Step();
    EXPECT_EQ(receiver.calls, Calls({"Hit", "Hit"})) << "restarting plays the start again";
    p.defaultClip = "Out";
    EXPECT_FLOAT_EQ(p.Play(), 0.75f);
    EXPECT_TRUE(p.IsPlaying("Out"));

    // With no clips there is nothing to fall back on: Play returns a length of 0 and logs a single
    // error.
    auto& empty = Create("empty").AddComponent<ClipPlayer>();
    LogCapture capture;
    EXPECT_EQ(empty.Play(), 0.0f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(ClipPlayerTest, StopFromAnEventEndsThePass) {
    auto& o = Create("cover");
    auto& receiver = o.AddComponent<Receiver>();
    auto& p = AddPlayer(o);
    receiver.stops = &p;
    // Inserted before "Hit", which has the same time, so that the stop comes while "Hit" is still
    // waiting in the same frame. Added before Play, so the pass has it from its start.
    p.clips[0].events.insert(p.clips[0].events.begin(), {.time = 0, .name = "Restart"});
    p.Play("In");
    // Longer than the 0.5 s clip, so "Say" at its end would have been recorded too if the pass had
    // gone on.
    Step(40);
    EXPECT_EQ(receiver.calls, Calls({"Restart"}));
    EXPECT_FALSE(p.IsPlaying());
}

// --- Clocks ---

TEST_F(AnimationTest, PlayersHoldAtTimeScaleZeroUnlessUnscaled) {
    auto& c = NewController({{.name = "Idle"}, {.name = "Run"}}, {OnTrigger("Idle", "Run", "go")},
                            {Trigger("go")});
    auto& scaledObject = Create("scaled");
    auto& unscaledObject = Create("unscaled");
    auto& scaled = AddAnimator(scaledObject, c);
    auto& unscaled = AddAnimator(unscaledObject, c);
    unscaled.updateMode = AnimationUpdateMode::Unscaled;
    auto& scaledClip = scaledObject.AddComponent<ClipPlayer>();
    auto& unscaledClip = unscaledObject.AddComponent<ClipPlayer>();
    unscaledClip.updateMode = AnimationUpdateMode::Unscaled;
    // Both clips last one second, so the seconds that time() returns can be compared with the
    // normalized times of the states.
    for (ClipPlayer* p : {&scaledClip, &unscaledClip}) {
        p->clips = {{.name = "Pulse", .length = 1}};
        p->Play();
    }

    // The time scale is global, so the update mode alone separates the two objects.
    Time::SetTimeScale(0);
    scaled.SetTrigger("go");
    unscaled.SetTrigger("go");
    Step(30);
    EXPECT_TRUE(scaled.IsInState("Idle"));
    EXPECT_TRUE(scaled.GetBool("go"));
    EXPECT_EQ(scaledClip.time(), 0.0f);
    EXPECT_TRUE(unscaled.IsInState("Run"));
    // All 30 frames count towards Run although the first of them took the transition, so the frame
    // that enters a state also advances it.
    EXPECT_NEAR(unscaled.GetCurrentStateInfo().normalizedTime, 30 * kFrame, 1e-4f);
    EXPECT_NEAR(unscaledClip.time(), 30 * kFrame, 1e-4f);

    Time::SetTimeScale(0.5f);
    // Two frames at half speed add up to one kFrame of scaled time. The trigger set while time
    // stood still is taken on the first of them.
    Step(2);
    EXPECT_TRUE(scaled.IsInState("Run"));
    EXPECT_NEAR(scaled.GetCurrentStateInfo().normalizedTime, kFrame, 1e-5f);
    EXPECT_NEAR(scaledClip.time(), kFrame, 1e-5f);
}

}  // namespace
