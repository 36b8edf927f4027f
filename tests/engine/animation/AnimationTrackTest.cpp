// Property tracks of clips and states: what a pose writes, when, blended or held, stepped frame
// by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A component with a designer float that registers as animatable.
struct Spinner : Component {
    float speed = 1;
};

struct EventLog : Component {
    std::vector<float> hits;  // the player's time at each event
    // Has to be set before an event can fire, because Hit reads the time through it.
    ClipPlayer* player = nullptr;
    void Hit() { hits.push_back(player->time()); }
};

// Tracks find components and fields by their registered names, so the engine's own types are
// needed as well as the two above. The static runs this once per process, although SetUp calls it
// before each test.
void RegisterTypes() {
    static const bool once = [] {
        TypeRegistry& r = TypeRegistry::Global();
        RegisterEngineTypes(r);
        // Tracks address this field as "TrackTest.Spinner.speed": the registered type name, which
        // contains a dot itself, followed by the field name.
        r.AddComponent<Spinner>("TrackTest.Spinner").Field("speed", &Spinner::speed).Animatable();
        r.AddComponent<EventLog>("TrackTest.EventLog").Operation("Hit", &EventLog::Hit);
        return true;
    }();
    (void)once;
}

// A track from keys of one or more floats each, joined by `ease`.
AnimationTrack Track(std::string path, std::string property,
                     std::vector<std::pair<float, std::vector<float>>> keys,
                     Ease ease = Ease::Linear) {
    AnimationTrack t{.path = std::move(path), .property = std::move(property), .ease = ease};
    // The first key sets the number of channels, so there must be at least one key, and no later
    // key may have more values than the first. Keys such as {0, {0, 0, 0}} give three channels,
    // one for each axis.
    t.channels.resize(keys.front().second.size());
    for (const auto& [time, values] : keys)
        for (size_t c = 0; c < values.size(); ++c) t.channels[c].AddKey(time, values[c]);
    return t;
}

// The empty path means the object that the player sits on.
AnimationTrack PositionX(std::vector<std::pair<float, std::vector<float>>> keys) {
    return Track("", "position.x", std::move(keys));
}

class AnimationTrackTest : public EngineTest {
protected:
    void SetUp() override { RegisterTypes(); }

    // Box, with Lid (UI: rect, image, label, group) and Frame/Dog (a mesh, a spinner) below.
    SceneObject& Stage() {
        // Track paths are relative to this object and leave out its name: the dog is "Frame/Dog",
        // not "Box/Frame/Dog".
        SceneObject& box = Create("Box");
        SceneObject& lid = Create("Lid", &box.transform());
        lid.AddComponent<RectTransform>();
        lid.AddComponent<Image>();
        lid.AddComponent<CanvasGroup>();
        SceneObject& label = Create("Label", &box.transform());
        label.AddComponent<TextLabel>();
        // Has no components of its own; it is there so that one path has to pass through two
        // levels.
        SceneObject& frame = Create("Frame", &box.transform());
        SceneObject& dog = Create("Dog", &frame.transform());
        dog.AddComponent<MeshRenderer>();
        dog.AddComponent<Spinner>();
        return box;
    }
    // Every controller declares "go", so tests with transitions need no parameter list. Ownership
    // stays with the fixture, and the returned reference remains valid when more controllers are
    // added.
    AnimatorController& Controller(std::vector<AnimatorState> states,
                                   std::vector<AnimatorTransition> transitions = {}) {
        auto& c = *controllers_.emplace_back(std::make_unique<AnimatorController>());
        c.name = "Tracks";
        c.states = std::move(states);
        c.transitions = std::move(transitions);
        c.parameters = {{.name = "go"}};
        return c;
    }
    Animator& AddAnimator(SceneObject& o, AnimatorController& c) {
        auto& a = o.AddComponent<Animator>();
        a.controller = c;
        return a;
    }
    // The clip becomes the only one on its player, so Play() without a name picks it. Play writes
    // the clip's first frame at once, before any step, so a rest position has to be set before
    // this call.
    ClipPlayer& PlayClip(SceneObject& o, AnimationClip clip) {
        auto& p = o.AddComponent<ClipPlayer>();
        p.clips = {std::move(clip)};
        p.Play();
        return p;
    }

private:
    std::vector<std::unique_ptr<AnimatorController>> controllers_;
};

// --- Each kind of property, at its keys and between them ---------------------------------

struct PropertyCase {
    // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char* name;
    AnimationTrack track;
    // Must return as many floats as each of the expected lists below holds.
    std::function<std::vector<float>(SceneObject& box)> read;
    // At 0.25 s (between the first keys), 0.5 s (the middle key) and 1 s (the last key).
    std::vector<float> between, middle, last;
};

std::vector<float> Floats(Vector3 v) {
    return {v.x, v.y, v.z};
}
std::vector<float> Floats(Color c) {
    return {c.r, c.g, c.b, c.a};
}
// Dereferences the result of Find, so the path has to exist; the cases use only paths that Stage
// builds.
SceneObject& At(SceneObject& box, const char* path) {
    return box.transform().Find(path)->object();
}

// The table is built when the tests are registered, before there is a fixture or a scene. It
// therefore holds only plain data and readers that are handed the box later.
std::vector<PropertyCase> PropertyCases() {
    using K = std::vector<std::pair<float, std::vector<float>>>;
    // Time 0.25 is halfway from the first key to the second, so a linear track gives their
    // average: anchoredPosition goes from (0, 0) to (100, -50) and passes (50, -25). OutQuad at
    // one half is 1 - 0.5 * 0.5 = 0.75. The active flag isn't interpolated: it is still 1 at 0.25
    // s and changes at its key.
    return {
        {"PositionAxis",
         Track("Lid", "position.y", K{{0, {0}}, {0.5f, {2}}, {1, {4}}}),
         [](SceneObject& b) { return std::vector{At(b, "Lid").transform().localPosition().y}; },
         {1},
         {2},
         {4}},
        {"WholeScale",
         Track("", "scale", K{{0, {0, 0, 0}}, {0.5f, {1, 2, 3}}, {1, {2, 4, 6}}}),
         [](SceneObject& b) { return Floats(b.transform().localScale()); },
         {0.5f, 1, 1.5f},
         {1, 2, 3},
         {2, 4, 6}},
        {"EulerRotation",
         Track("Lid", "rotation.z", K{{0, {0}}, {0.5f, {40}}, {1, {80}}}),
         [](SceneObject& b) { return std::vector{At(b, "Lid").transform().localEulerAngles().z}; },
         {20},
         {40},
         {80}},
        {"EasedBetweenKeys",
         Track("", "position.x", K{{0, {0}}, {0.5f, {1}}, {1, {2}}}, Ease::OutQuad),
         [](SceneObject& b) { return std::vector{b.transform().localPosition().x}; },
         {0.75f},
         {1},
         {2}},
        {"ImageAlpha",
         Track("Lid", "Image.color.a", K{{0, {1}}, {0.5f, {0.5f}}, {1, {0}}}),
         [](SceneObject& b) { return std::vector{At(b, "Lid").GetComponent<Image>()->alpha()}; },
         {0.75f},
         {0.5f},
         {0}},
        {"TextColour",
         Track("Label", "TextLabel.color",
               K{{0, {0, 0, 0, 0}}, {0.5f, {1, 1, 1, 1}}, {1, {1, 0, 0, 1}}}),
         [](SceneObject& b) { return Floats(At(b, "Label").GetComponent<TextLabel>()->color()); },
         {0.5f, 0.5f, 0.5f, 0.5f},
         {1, 1, 1, 1},
         {1, 0, 0, 1}},
        {"MaterialColour",
         Track("Frame/Dog", "MeshRenderer._BaseColor.g", K{{0, {0}}, {0.5f, {0.5f}}, {1, {1}}}),
         [](SceneObject& b) {
             // The track names the material property, while the check reads the colour through the
             // renderer's material.
             return std::vector{
                 At(b, "Frame/Dog").GetComponent<MeshRenderer>()->material().color().g};
         },
         {0.25f},
         {0.5f},
         {1}},
        {"GroupAlpha",
         Track("Lid", "CanvasGroup.alpha", K{{0, {0}}, {0.5f, {1}}, {1, {0.5f}}}),
         [](SceneObject& b) {
             return std::vector{At(b, "Lid").GetComponent<CanvasGroup>()->alpha()};
         },
         {0.5f},
         {1},
         {0.5f}},
        {"RectPosition",
         Track("Lid", "RectTransform.anchoredPosition",
               K{{0, {0, 0}}, {0.5f, {100, -50}}, {1, {0, 0}}}),
         [](SceneObject& b) {
             // Both axes come from one track with two channels, so a swapped or dropped channel
             // would show.
             Vector2 p = At(b, "Lid").GetComponent<RectTransform>()->anchoredPosition();
             return std::vector{p.x, p.y};
         },
         {50, -25},
         {100, -50},
         {0, 0}},
        {"RectSize",
         Track("Lid", "RectTransform.sizeDelta.y", K{{0, {10}}, {0.5f, {20}}, {1, {40}}}),
         [](SceneObject& b) {
             // Only the y axis is driven here, by a track with a single channel.
             return std::vector{At(b, "Lid").GetComponent<RectTransform>()->sizeDelta().y};
         },
         {15},
         {20},
         {40}},
        {"ActiveIsStepped",
         Track("Frame/Dog", "active", K{{0, {1}}, {0.5f, {0}}, {1, {1}}}),
         [](SceneObject& b) { return std::vector{At(b, "Frame/Dog").activeSelf() ? 1.0f : 0.0f}; },
         {1},
         {0},
         {1}},
        {"RegisteredField",
         Track("Frame/Dog", "TrackTest.Spinner.speed", K{{0, {0}}, {0.5f, {3}}, {1, {3}}}),
         [](SceneObject& b) {
             // The last two keys are equal, so the value has to stay at 3 between them.
             return std::vector{At(b, "Frame/Dog").GetComponent<Spinner>()->speed};
         },
         {1.5f},
         {3},
         {3}},
    };
}

// Both tests below run once for each row of the table, each time with a new fixture.
class PropertyTrackTest : public AnimationTrackTest,
                          public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyTrackTest, ClipPoseMatchesTheKeysAndBetweenThem) {
    const PropertyCase& c = GetParam();
    SceneObject& box = Stage();
    PlayClip(box, {.name = "Clip", .length = 1, .tracks = {c.track}});
    // ASSERT_EQ returns from this lambda only. That is enough to keep the loop from reading past
    // the end of `got`, and the test then goes on to its next point in time.
    auto expectNear = [&](const std::vector<float>& want, const char* when) {
        const std::vector<float> got = c.read(box);
        ASSERT_EQ(got.size(), want.size()) << when;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << when << i;
    };
    Step(1, 0.25f);
    expectNear(c.between, "between keys ");
    Step(1, 0.25f);
    expectNear(c.middle, "at the middle key ");
    // Lands exactly on the clip's end at 1 s. The clip doesn't loop, so it has to show its last
    // key and not wrap round to the first.
    Step(2, 0.25f);
    expectNear(c.last, "at the last key ");
}

TEST_P(PropertyTrackTest, AnimatorStatePoseMatchesTheClipPlayers) {
    const PropertyCase& c = GetParam();
    SceneObject& box = Stage();
    AddAnimator(box, Controller({{.name = "Open", .length = 1, .tracks = {c.track}}}));
    // Two frames of 0.25 s reach the middle key at 0.5 s, so the same expected values serve for
    // the animator and the clip player.
    Step(2, 0.25f);
    const std::vector<float> got = c.read(box);
    ASSERT_EQ(got.size(), c.middle.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.middle[i], 1e-4f) << i;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropertyTrackTest, ::testing::ValuesIn(PropertyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTrackTest, CurveTracksFollowTheirTangents) {
    SceneObject& box = Create("Box");
    // With `curve` set, the tangents stored in the keys shape the motion between them. No path is
    // given, so the track drives the box itself.
    AnimationTrack t{.property = "position.x", .curve = true};
    t.channels.resize(1);
    t.channels[0].keys = {{0, 0, 0, 0}, {1, 1, 0, 0}};  // flat at both ends: slow in, slow out
    PlayClip(box, {.name = "Clip", .length = 1, .tracks = {t}});
    Step(1, 0.25f);
    // Flat tangents give 3t² - 2t³. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, where a linear
    // track would give 0.25.
    EXPECT_NEAR(box.transform().localPosition().x, 0.15625f, 1e-5f);
}

// --- Clocks ---------------------------------------------------------------------------------

TEST_F(AnimationTrackTest, UnscaledPlayersPoseUnderATimeScaleOfZero) {
    // 60 units in one second make one unit per frame, so 15 frames should arrive at 15.
    const auto track = PositionX({{0, {0}}, {1, {60}}});
    for (AnimationUpdateMode mode : {AnimationUpdateMode::Scaled, AnimationUpdateMode::Unscaled}) {
        SCOPED_TRACE(mode == AnimationUpdateMode::Scaled ? "scaled" : "unscaled");
        Time::SetTimeScale(0);
        SceneObject& clipObject = Create("clip");
        // The track never produces -1, so an object that was not written at all can be told from
        // one that shows the first frame, which is 0.
        clipObject.transform().SetLocalPosition({-1, 0, 0});
        auto& clip = clipObject.AddComponent<ClipPlayer>();
        // Set before Play, so the clip runs on the chosen clock from its first frame.
        clip.updateMode = mode;
        clip.clips = {{.name = "In", .length = 1, .tracks = {track}}};
        clip.Play();
        SceneObject& animatorObject = Create("animator");
        animatorObject.transform().SetLocalPosition({-1, 0, 0});
        AddAnimator(animatorObject, Controller({{.name = "In", .length = 1, .tracks = {track}}}))
            .updateMode = mode;
        Step(15);
        // Frozen, a clip shows the first frame Play gave it and an animator has not moved.
        const bool runs = mode == AnimationUpdateMode::Unscaled;
        EXPECT_NEAR(clipObject.transform().localPosition().x, runs ? 15 : 0, 1e-3f);
        EXPECT_NEAR(animatorObject.transform().localPosition().x, runs ? 15 : -1, 1e-3f);
        Time::SetTimeScale(1);
    }
}

TEST_F(AnimationTrackTest, PoseIsWrittenAfterUpdateAndBeforeLateUpdate) {
    struct Watcher : Component {
        // The track starts at 0 and rises, so a value still at -1 would mean that the callback did
        // not run.
        float seenInUpdate = -1, seenInLate = -1;
        void OnUpdate() override { seenInUpdate = transform().localPosition().x; }
        void OnLateUpdate() override { seenInLate = transform().localPosition().x; }
    };
    SceneObject& box = Create("Box");
    auto& watcher = box.AddComponent<Watcher>();
    PlayClip(box, {.name = "Clip", .length = 1, .tracks = {PositionX({{0, {0}}, {1, {4}}})}});
    Step(1, 0.25f);
    // Update still sees the 0 that Play wrote. The pose for this frame, 0.25 * 4 = 1, is written
    // afterwards and first seen in LateUpdate.
    EXPECT_EQ(watcher.seenInUpdate, 0);
    EXPECT_NEAR(watcher.seenInLate, 1, 1e-5f);
}

// --- Transitions ------------------------------------------------------------------------------

TEST_F(AnimationTrackTest, TransitionBlendsBothStatesLinearlyOverItsDuration) {
    SceneObject& box = Create("Box");
    using K = std::vector<std::pair<float, std::vector<float>>>;
    // Position.x is driven by both states, position.y only by Closed and scale.x only by Open. The
    // constant tracks keep the blend weight readable: x going from 0 to 10 shows it directly.
    auto& animator =
        AddAnimator(box, Controller({{.name = "Closed",
                                      .length = 10,
                                      .loop = true,
                                      .tracks = {PositionX(K{{0, {0}}, {10, {0}}}),
                                                 Track("", "position.y", K{{0, {0}}, {10, {10}}})}},
                                     {.name = "Open",
                                      .length = 10,
                                      .tracks = {PositionX(K{{0, {10}}, {10, {10}}}),
                                                 Track("", "scale.x", K{{0, {3}}, {10, {3}}})}}},
                                    {{.from = "Closed",
                                      .to = "Open",
                                      .conditions = {{.parameter = "go"}},
                                      .duration = 0.5f}}));
    Step(4, 0.125f);  // Closed at 0.5 s: y = 0.5
    animator.SetTrigger("go");
    // The frame that takes the transition already counts towards the blend, so two frames make
    // 0.25 s of the 0.5 s duration, a weight of one half.
    Step(2, 0.125f);  // halfway through the blend; Closed itself at 0.75 s
    // The target counts as the current state from the start of the blend, not from its end.
    EXPECT_TRUE(animator.IsInState("Open"));
    EXPECT_TRUE(animator.IsInTransition());
    const Transform& t = box.transform();
    EXPECT_NEAR(t.localPosition().x, 5, 1e-4f);  // both drive it: halfway from 0 to 10
    // Only the outgoing state drives y: it fades to its value when the blend began.
    EXPECT_NEAR(t.localPosition().y, 0.5f * 0.75f + 0.5f * 0.5f, 1e-4f);
    // Only the incoming state drives scale.x: from its value then (1) towards 3.
    EXPECT_NEAR(t.localScale().x, 2, 1e-4f);

    Step(2, 0.125f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(t.localPosition().x, 10, 1e-4f);
    // Open has no track for y, so y stays at the value it was faded to and doesn't go back to its
    // rest value of 0.
    EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 3, 1e-4f);
}

TEST_F(AnimationTrackTest, TransitionWithoutDurationSwitchesAtOnce) {
    SceneObject& box = Create("Box");
    // Each state holds x at a constant, 0 or 8, so any value in between would mean that a blend
    // was running. The transition sets no duration.
    auto& animator = AddAnimator(
        box, Controller({{.name = "A", .tracks = {PositionX({{0, {0}}, {1, {0}}})}},
                         {.name = "B", .tracks = {PositionX({{0, {8}}, {1, {8}}})}}},
                        {{.from = "A", .to = "B", .conditions = {{.parameter = "go"}}}}));
    Step(1);
    animator.SetTrigger("go");
    Step(1);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(box.transform().localPosition().x, 8);
}

// --- The end of a clip or state -------------------------------------------------------------

struct EndCase {
    const char* name;
    bool loop, returnToRest;
    // One expected value serves both the clip player and the animator, which have to end in the
    // same way.
    float at1_25s;  // x at 1.25 s of a 1 s clip from 0 to 4, resting at 7
};

class TrackEndTest : public AnimationTrackTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TrackEndTest, ClipAndStateEndAsTheySay) {
    const EndCase& c = GetParam();
    const auto track = PositionX({{0, {0}}, {1, {4}}});
    SceneObject& clipObject = Create("clip");
    SceneObject& animatorObject = Create("animator");
    // The rest value of 7 lies outside the track's range of 0 to 4, so a return to rest can't be
    // mistaken for any frame of the clip. It is set before the players are added, because they
    // have to find it there as the value to return to.
    for (SceneObject* o : {&clipObject, &animatorObject})
        o->transform().SetLocalPosition({7, 0, 0});
    PlayClip(clipObject, {.name = "Clip",
                          .length = 1,
                          .loop = c.loop,
                          .tracks = {track},
                          .returnToRest = c.returnToRest});
    AddAnimator(animatorObject, Controller({{.name = "State",
                                             .length = 1,
                                             .loop = c.loop,
                                             .tracks = {track},
                                             .returnToRest = c.returnToRest}}));
    // 1.25 s is a quarter past the end. The looping case is then at 0.25 s of its second pass,
    // where x is 0.25 * 4 = 1; the others show the last key, 4, or the rest value, 7.
    Step(5, 0.25f);
    EXPECT_NEAR(clipObject.transform().localPosition().x, c.at1_25s, 1e-4f);
    EXPECT_NEAR(animatorObject.transform().localPosition().x, c.at1_25s, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ends, TrackEndTest,
                         ::testing::Values(EndCase{"HoldsItsLastFrame", false, false, 4},
                                           EndCase{"Loops", true, false, 1},
                                           EndCase{"ReturnsToRest", false, true, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTrackTest, RebindPutsEveryAnimatedPropertyBackToRest) {
    SceneObject& box = Stage();
    // Set before either player is added, so that this is the rest position they record. The values
    // differ from the keys, and y and z have no track at all.
    box.transform().SetLocalPosition({2, 3, 4});
    auto& animator = AddAnimator(
        box, Controller({{.name = "Open",
                          .length = 1,
                          .tracks = {PositionX({{0, {0}}, {1, {10}}}),
                                     Track("Lid", "Image.color.a", {{0, {1}}, {1, {0}}})}}}));
    auto& clips = PlayClip(box, {.name = "Spin",
                                 .length = 1,
                                 .tracks = {Track("Frame/Dog", "scale.y", {{0, {1}}, {1, {5}}})}});
    // At 0.75 s x is 7.5 and the dog's scale.y is 4, both well away from rest.
    Step(3, 0.25f);
    SceneObject& dog = At(box, "Frame/Dog");
    // Checks that the pose really moved; otherwise the comparisons after the rebind could pass
    // without anything having been restored.
    ASSERT_NE(box.transform().localPosition().x, 2);
    ASSERT_NE(dog.transform().localScale().y, 1);

    // Each player restores the properties its own tracks drive: the animator handles the box and
    // the lid, the clip player the dog. Both calls are needed.
    animator.Rebind();
    clips.Rebind();
    // Exact, because the recorded values are put back rather than computed from a track.
    EXPECT_EQ(box.transform().localPosition(), Vector3(2, 3, 4));
    EXPECT_EQ(At(box, "Lid").GetComponent<Image>()->alpha(), 1);
    EXPECT_EQ(dog.transform().localScale().y, 1);
    EXPECT_TRUE(animator.IsInState("Open"));
    EXPECT_EQ(animator.GetCurrentStateInfo().normalizedTime, 0);
}

TEST_F(AnimationTrackTest, BindBindsNowAndLeavesThePoseAlone) {
    SceneObject& box = Stage();
    box.transform().SetLocalPosition({2, 3, 4});
    auto& clips = box.AddComponent<ClipPlayer>();
    // Stage has a "Lid" but no "Lidd". The warning about the wrong path makes the moment of
    // binding visible in the log.
    clips.clips = {{.name = "Slide",
                    .length = 1,
                    .tracks = {PositionX({{0, {0}}, {1, {8}}}),
                               Track("Lidd", "position.y", {{0, {0}}, {1, {1}}})}}};
    {
        // The capture covers the Bind call alone and is closed before Play, so the warning can't
        // come from playback.
        LogCapture log;
        clips.Bind();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no object 'Lidd' below 'Box'"))
            << "bound at the call, not at the first play";
    }
    clips.Play();
    Step(2, 0.25f);
    // Stopping leaves the object in its last pose: 0.5 s into a slide from 0 to 8 is 4, not the
    // resting x of 2.
    clips.Stop();
    ASSERT_NEAR(box.transform().localPosition().x, 4, 1e-5f);
    clips.Bind();  // bound already: unlike Rebind, no return to rest
    EXPECT_NEAR(box.transform().localPosition().x, 4, 1e-5f);
}

TEST_F(AnimationTrackTest, TrackToAMissingObjectIsLeftOutWithAWarning) {
    // Opened before the clip is added and played, so it catches the warning whether the tracks are
    // bound in Play or on the first frame.
    LogCapture log;
    SceneObject& box = Create("Box");
    PlayClip(box, {.name = "Clip",
                   .length = 1,
                   .tracks = {Track("Lidd", "position.y", {{0, {0}}, {1, {1}}}),
                              PositionX({{0, {0}}, {1, {4}}})}});
    // The track with the wrong path is listed first, and the one after it still has to move the
    // box: 0.25 * 4 = 1.
    Step(1, 0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no object 'Lidd' below 'Box'"));
    EXPECT_NEAR(box.transform().localPosition().x, 1, 1e-5f);
}

// --- Events beside tracks -----------------------------------------------------------------

TEST_F(AnimationTrackTest, EventsFireAtTheirTimesInAClipWithTracks) {
    SceneObject& box = Create("Box");
    auto& log = box.AddComponent<EventLog>();
    auto& player =
        PlayClip(box, {.name = "Clip",
                       .length = 1,
                       .events = {{.time = 0.25f, .name = "Hit"}, {.time = 0.75f, .name = "Hit"}},
                       .tracks = {PositionX({{0, {0}}, {1, {4}}})}});
    // PlayClip has already started the clip, but events are delivered during a step and the first
    // is due at 0.25 s, so setting the pointer here is early enough.
    log.player = &player;
    Step(2, 0.25f);
    // The first frame ends exactly on the event's time and delivers it, and the second frame must
    // not deliver it again. A quarter is exact in binary, so the times can be compared without a
    // tolerance.
    EXPECT_EQ(log.hits, (std::vector<float>{0.25f}));
    EXPECT_NEAR(box.transform().localPosition().x, 2, 1e-5f);
    // Runs to 1.25 s, past the second event and the end. The clip stops there and the box keeps
    // the last key's value of 4.
    Step(3, 0.25f);
    ASSERT_EQ(log.hits.size(), 2u);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(box.transform().localPosition().x, 4, 1e-5f);
}

}  // namespace
