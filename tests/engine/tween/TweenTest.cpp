// Tweens: timing, completion order, kill and restart, punch, time scale, target lifetime,
// failures in callbacks; eases and animation curves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}
}  // namespace

class Tweening : public EngineTest {
protected:
    // Built by a member initialiser, which runs after the base fixture is constructed, so Create
    // can already be used.
    SceneObject& object = Create("target");
    std::vector<std::string> journal;

    // A float tween of `value` towards `to`, noting its completion as `name`.
    Tween& Counter(float& value, float to, float duration, std::string name) {
        // The getter and setter hold a reference to the caller's variable, so it must live as long
        // as the tween plays. The name is copied. A test that calls OnComplete again on the result
        // replaces the journal note, and must write its own if it wants one.
        return Tweens::To(
                   object, [&value] { return value; }, [&value](float v) { value = v; }, to,
                   duration)
            .OnComplete([this, name] { journal.push_back(name); });
    }
};

TEST_F(Tweening, DefaultEaseIsOutQuadAndCompletionFollowsTheFinalWrite) {
    float value = 0;
    bool sawFinalValue = false;
    Tweens::To(
        object, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .OnComplete([&] { sawFinalValue = value == 10.0f; });
    Step(30);
    EXPECT_NEAR(value, 7.5f, kTol);  // OutQuad(0.5) = 0.75
    // Frame 59 of 60: close to the end, but the completion must not come early.
    Step(29);
    EXPECT_LT(value, 10.0f);
    EXPECT_FALSE(sawFinalValue);
    Step(1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(sawFinalValue);
    // The finished tween is taken off the count within the same step as its completion.
    EXPECT_EQ(TweenSystem::Current().activeCount(), 0u);
}

TEST_F(Tweening, SameFrameCompletionsRunInCreationOrderWhateverSlotTheyReuse) {
    // Three finished tweens leave their slots free, to be reused in the reverse order.
    float scratch[6] = {};
    for (int i = 0; i < 3; ++i) Counter(scratch[i], 1, 0.1f, "old");
    Step(6);
    journal.clear();
    // These three take the freed slots, so their slot order differs from their creation order. The
    // journal shows which of the two decides the order of completion.
    Counter(scratch[3], 1, 0.5f, "a");
    Counter(scratch[4], 1, 0.5f, "b");
    Counter(scratch[5], 1, 0.5f, "c");
    Step(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Tweening, TweensCreatedInACallbackStartNextFrameAndChainOnTime) {
    float first = 0, second = 0;
    // This callback takes the place of the one Counter set, which is why it writes the journal
    // entry itself.
    Counter(first, 1, 0.5f, "first").OnComplete([&] {
        journal.push_back("first");
        Counter(second, 1, 0.5f, "second");
    });
    Step(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    EXPECT_EQ(second, 0.0f);  // created during the step: untouched until the next frame
    // The second tween first advances on frame 31, so its 30 frames end on frame 60. Two chained
    // halves of a second take one second in all, with no frame lost between them.
    Step(29);
    EXPECT_EQ(journal.size(), 1u);
    Step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

namespace {
// Starts a 0.5 s tween from its first update, as game code does.
struct Starter : Component {
    float value = 0;
    bool done = false;
    void OnUpdate() override {
        // Later updates return here; otherwise a new tween would start every frame.
        if (started) return;
        started = true;
        Tweens::To(
            object(), [this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f)
            .OnComplete([this] { done = true; });
    }
    bool started = false;
};
}  // namespace

TEST_F(Tweening, TweenStartedInAnUpdateTakesItsFullDurationFromThatFrame) {
    auto& starter = object.AddComponent<Starter>();
    // The tween is created during this frame's updates. It must not be charged for a frame that
    // began before it existed.
    Step(1);
    EXPECT_TRUE(starter.started);
    EXPECT_EQ(starter.value, 0.0f);  // no time has passed for it yet
    Step(29);
    EXPECT_FALSE(starter.done);
    // The 31st frame in all and the 30th that counts: half a second from the frame that created
    // it.
    Step(1);
    EXPECT_TRUE(starter.done);
}

TEST_F(Tweening, KilledTweensNeverComplete) {
    float a = 0, b = 0, c = 0, d = 0;
    TweenHandle byHandle = Counter(a, 1, 0.5f, "a");
    Tween& bySelf = Counter(b, 1, 0.5f, "b");
    // The tween stops itself from inside its own step, while the system is still working on it.
    bySelf.OnUpdate([&bySelf, &b] {
        if (b > 0.5f) bySelf.Kill();
    });
    // Both would complete on the same frame; the first one's completion kills the second.
    TweenHandle killedByOther;
    Counter(c, 1, 1.0f, "c").OnComplete([&] {
        journal.push_back("c");
        killedByOther.Kill();
    });
    // Assigned after c is created, because c has to come first for its completion to run before
    // d's. The callback above captures the handle by reference and sees this value by the time it
    // runs.
    killedByOther = Counter(d, 1, 1.0f, "d");
    Step(10);
    byHandle.Kill();
    EXPECT_FALSE(byHandle.IsActive());
    float aAtKill = a;
    Step(90);
    EXPECT_EQ(a, aAtKill);
    EXPECT_GT(b, 0.5f);
    EXPECT_LT(b, 1.0f);
    // After 59 of 60 frames OutQuad stands at 1 - (1/60)^2, about 0.9997. So d was played up to
    // its last frame and then stopped short of 1.
    EXPECT_GT(d, 0.99f);
    EXPECT_LT(d, 1.0f);  // killed before its last step
    EXPECT_EQ(journal, (std::vector<std::string>{"c"}));
}

TEST_F(Tweening, KillWithCompleteJumpsToTheEndAndKillByTargetSparesOthers) {
    SceneObject& other = Create("other");
    float a = 0, b = 0, c = 0;
    Counter(a, 4, 1.0f, "a").SetDelay(2.0f);
    Counter(b, 6, 1.0f, "b");
    // Shares the system but not the target, so killing by target must leave it alone.
    Tween& kept = Tweens::To(
        other, [&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f);
    Step(1);
    // Returns how many tweens it ended. Their completions have already run when it returns, as the
    // journal shows with no step in between.
    EXPECT_EQ(Tweens::Kill(object, true), 2);
    EXPECT_EQ(a, 4.0f);  // still in its delay: the start is read, then the end written
    EXPECT_EQ(b, 6.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(Tweens::Count(object), 0);
    EXPECT_EQ(Tweens::Count(other), 1);
}

TEST_F(Tweening, HandlesGoInactiveWhenTheirSlotIsReusedOrTheEngineIsGone) {
    float a = 0, b = 0;
    TweenHandle first = Counter(a, 1, 0.1f, "a");
    Step(6);
    TweenHandle second = Counter(b, 1, 0.5f, "b");  // takes the first one's slot
    EXPECT_FALSE(first.IsActive());
    // Killing through the stale handle must do nothing. If a handle knew its slot and nothing
    // more, this would stop the second tween.
    first.Kill();
    EXPECT_TRUE(second.IsActive());

    TweenHandle orphan;
    {
        // A second engine that lives for this block alone. The handle outlives it, so asking it or
        // killing through it afterwards must not reach into a system that is gone.
        Engine inner;
        orphan = Tweens::Scale(inner.CreateObject("x").transform(), 2.0f, 1.0f);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
}

TEST_F(Tweening, RestartReplaysFromTheStartDelayIncluded) {
    float value = 0;
    int completions = 0;
    Tween& t = Tweens::To(
                   object, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                   .From(0.2f)
                   .SetEase(Ease::Linear)
                   .SetDelay(0.5f);
    std::vector<float> valuesAtCompletion;
    // Restarts itself from its own completion, once. The count keeps it from replaying for ever.
    t.OnComplete([&] {
        valuesAtCompletion.push_back(value);
        if (++completions == 1) t.Restart();
    });
    Step(29);
    EXPECT_EQ(value, 0.0f);  // the explicit start is only written once the delay is over
    // Frame 60: 30 frames of delay and 30 of play end here, and the callback restarts the tween
    // within the same step.
    Step(31);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 0.2f);  // rewound at once, and waiting for its delay again
    Step(29);
    EXPECT_EQ(value, 0.2f);
    // 45 frames after the restart, 30 of them delay, so it is half-way: 0.2 + 0.8 * 0.5 = 0.6.
    Step(16);
    EXPECT_NEAR(value, 0.6f, kTol);
    Step(15);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(valuesAtCompletion, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, PunchScaleSwingsBothWaysAndEndsExactlyOnTheStart) {
    struct Case {
        float elasticity;
        bool goesBelowStart;
    };
    // With elasticity the swing goes below the start as well as above it; with 0 it must stay on
    // the upper side.
    for (Case c : {Case{0.4f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        Transform& t = Create("tag").transform();
        const Vector3 start{1.5f, 1.5f, 1.5f};
        t.SetLocalScale(start);
        bool completed = false;
        Tweens::PunchScale(t, Vector3{0.8f, 0.8f, 0.8f}, 0.5f, 3, c.elasticity).OnComplete([&] {
            completed = true;
        });
        // Both extremes begin at the start value, so a scale that never dips leaves the lowest
        // equal to it.
        float lowest = start.x, highest = start.x;
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            lowest = std::min(lowest, t.localScale().x);
            highest = std::max(highest, t.localScale().x);
        }
        EXPECT_TRUE(completed);
        EXPECT_GT(highest, start.x + 0.4f);
        EXPECT_EQ(lowest < start.x - 0.01f, c.goesBelowStart);
        // Compared exactly: a small error left behind by a punch would add up over many punches of
        // the same object.
        EXPECT_EQ(t.localScale().x, start.x);
        EXPECT_EQ(t.localScale().y, start.y);
        EXPECT_EQ(t.localScale().z, start.z);
    }
}

TEST_F(Tweening, ScaledTweenFreezesAtTimeScaleZeroWhileARealtimeOneRuns) {
    float scaled = 0, real = 0;
    Counter(scaled, 1, 0.5f, "scaled");
    Counter(real, 1, 0.5f, "real").SetRealtime();
    // Set after both tweens are created, so the two differ in nothing but the clock they follow.
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(0.5f);
    // At half speed the half-second tween needs 60 frames. It finishes on the 60th, so none of the
    // frozen second was counted.
    Step(59);
    EXPECT_LT(scaled, 1.0f);
    Step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Tweening, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    float value = 0;
    int updates = 0;
    TweenHandle h = Counter(value, 1, 1.0f, "done").OnUpdate([&] { ++updates; });
    Step(10);
    engine.Destroy(object);
    Step(1);  // destruction takes effect at the end of this frame
    // Read after the frame in which the destruction happens, so whatever that frame still wrote is
    // not held against the tween.
    float last = value;
    int updatesAtDestruction = updates;
    Step(60);
    EXPECT_EQ(value, last);
    EXPECT_EQ(updates, updatesAtDestruction);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweening, ExceptionsInCallbacksAreLoggedAndKillOnlyThatTween) {
    LogCapture capture;
    float a = 0, b = 0, c = 0;
    Counter(a, 1, 0.2f, "a").OnUpdate([&] {
        if (a > 0.5f) throw NullReferenceError("no label");
    });
    // Fails in its setter, on the first write, where the tween above fails in its update callback
    // part-way. The third tween has no fault and must finish in spite of both.
    Tweens::To(
        object, [&] { return b; }, [](float) { throw ArgumentOutOfRangeError("bad alpha"); }, 1.0f,
        0.2f)
        .OnComplete([&] { journal.push_back("b"); });
    Counter(c, 1, 0.2f, "c");
    Step(20);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no label"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tween.OnUpdate"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad alpha"));
    // One entry for each failing tween. Without the kill, the setter would throw and be logged
    // again every frame.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c"}));
}

TEST_F(Tweening, SpeedBasedRelativeAndLoopedDurations) {
    Transform& t = object.transform();
    bool moved = false;
    // With SetSpeedBased the 6 is units per second and not seconds.
    Tweens::MoveLocal(t, Vector3{0, 0, 3}, 6.0f).SetSpeedBased().OnComplete([&] { moved = true; });
    Step(29);
    EXPECT_FALSE(moved);
    Step(1);  // 3 units at 6 per second
    EXPECT_TRUE(moved);

    Transform& popup = Create("popup").transform();
    popup.SetLocalPosition({1, 1, 0});
    // Relative: the 0.2 is added to the starting y of 1, so the end is 1.2.
    Tweens::MoveLocalY(popup, 0.2f, 0.5f).SetRelative().SetEase(Ease::OutExpo);
    Step(30);
    ExpectNear(popup.localPosition(), {1, 1.2f, 0});

    float yoyo = 0, restart = 0;
    Counter(yoyo, 1, 0.5f, "yoyo").SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    Counter(restart, 1, 0.5f, "restart").SetLoops(3).SetEase(Ease::Linear);
    // Frame 45 is half-way through the second loop of both. The yoyo is on its way down and the
    // other on its way up again, and both stand at 0.5.
    Step(45);
    EXPECT_NEAR(yoyo, 0.5f, kTol);  // half way back
    EXPECT_NEAR(restart, 0.5f, kTol);
    // The yoyo's second loop ends on frame 60, back on its start. The other needs 90 frames for
    // its three loops.
    Step(15);
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"yoyo"}));
    Step(30);
    EXPECT_EQ(restart, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"yoyo", "restart"}));
}

TEST_F(Tweening, MovesAndRotationsFollowTheirSpaceAndMode) {
    Transform& parent = Create("parent").transform();
    parent.SetPosition({10, 0, 0});
    Transform& child = Create("child", &parent).transform();
    Tweens::MoveY(parent, 3.0f, 0.5f).SetEase(Ease::Linear);
    // The target is a world position while the parent climbs to y = 3, so the child's local y must
    // end at 0 - 3 = -3 to hold its place.
    Tweens::Move(child, Vector3{12, 0, 0}, 0.5f);
    Step(30);
    ExpectNear(child.position(), {12, 0, 0});  // in world space, though the parent moved
    ExpectNear(child.localPosition(), {2, -3, 0});
    ExpectNear(parent.position(), {10, 3, 0});

    Transform& fast = Create("fast").transform();
    Transform& euler = Create("euler").transform();
    // 270 degrees is the same heading as -90, and the default mode takes that shorter way. The
    // Euler mode below turns through the full 720 instead.
    Tweens::Rotate(fast, Vector3{0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::RotateLocal(euler, Vector3{0, 720, 0}, 1.0f, RotateMode::Euler).SetEase(Ease::Linear);
    Step(15);
    EXPECT_TRUE(euler.localRotation() == Quaternion::Euler(0, 180, 0));  // a quarter of two turns
    Step(15);
    EXPECT_TRUE(fast.rotation() == Quaternion::Euler(0, -45, 0));  // half of the short way
    Step(30);
    EXPECT_TRUE(fast.rotation() == Quaternion::Euler(0, 270, 0));
    // Two full turns end where they began, so the end alone would not show that it had turned at
    // all; the check at a quarter of the time does.
    EXPECT_TRUE(euler.localRotation() == Quaternion::identity());
}

// --- Eases ---

TEST(Eases, ValuesAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        float middle;
    };
    // The middles follow from the formulas: InExpo is 2^-5 = 0.03125 and OutExpo is 1 minus that.
    // OutBack and OutElastic are above 1 here because they overshoot before they settle.
    const Case cases[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f}, {Ease::InExpo, 0.03125f},    {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},  {Ease::OutBack, 1.0876975f}, {Ease::OutElastic, 1.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::ToString(c.ease));
        // Both ends must be exact, although the exponential formulas only come near to 0 and 1
        // there.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.middle, 1e-5f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
        EXPECT_EQ(Easing::Parse(Easing::ToString(c.ease)), c.ease);
    }
    // Parsing ignores case and separators. An unknown name gives no value, not a default ease.
    EXPECT_EQ(Easing::Parse("out-quad"), Ease::OutQuad);
    EXPECT_EQ(Easing::Parse("IN_OUT_EXPO"), Ease::InOutExpo);
    EXPECT_EQ(Easing::Parse("bounce"), std::nullopt);
    // A stronger overshoot goes further past the end.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 3.0f, 0),
              Easing::Evaluate(Ease::OutBack, 0.7f));
}

TEST(Eases, InOutEasesAndElasticSettings) {
    struct Case {
        Ease ease;
        float quarter, threeQuarters;
    };
    // Both halves of each in-out ease, mirror images of each other.
    const Case cases[] = {
        {Ease::InOutQuad, 0.125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.9375f},
        {Ease::InOutExpo, 0.015625f, 0.984375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::ToString(c.ease));
        // At a quarter, InOutQuad is 2 * 0.25^2 = 0.125 and InOutCubic is 4 * 0.25^3 = 0.0625.
        // Each pair of expected values adds up to 1, which is the mirror image.
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-6f);
    }
    // An amplitude below 1 and a period of 0 or less fall back to 1 and the default period;
    // larger settings change the swing.
    const float t = 0.17f;  // where neither setting happens to give the same swing
    const float standard = Easing::Evaluate(Ease::OutElastic, t, 1.0f, Easing::kElasticPeriod);
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, t, 0.5f, Easing::kElasticPeriod), standard);
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, t, 1.0f, 0.0f), standard);
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, t, 1.0f, -1.0f), standard);
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, t, 1.5f, Easing::kElasticPeriod), standard);
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, t, 1.0f, 2 * Easing::kElasticPeriod), standard);
    // A value past the twelve eases in the table above must give a fixed name and not read beyond
    // the known ones.
    EXPECT_STREQ(Easing::ToString(static_cast<Ease>(12)), "Unknown");
}

TEST_F(Tweening, CurveEaseScalesTheChange) {
    // Rises to 1 at the middle and falls back: a flash.
    AnimationCurve flash({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    float alpha = 0;
    // The curve's value is the fraction of the change that is applied: 1 at the middle gives 0.8.
    // It ends at 0, so the tween finishes on its start and not on the value it was aimed at.
    Counter(alpha, 0.8f, 1.0f, "flash").From(0.0f).SetEase(flash);
    Step(30);
    EXPECT_NEAR(alpha, 0.8f, kTol);
    Step(30);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"flash"}));
}

// --- Animation curves ---

TEST(AnimationCurves, HermiteSegmentsClampedOutsideTheKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each key holds time, value, incoming tangent and outgoing tangent. The second segment is 2
    // long, which is why its tangents are multiplied by 2 in the sums below.
    AnimationCurve curve({{0, 0, 0, 2}, {1, 1, 0, -1}, {3, 0, 0.5f, 0}});
    struct Case {
        float t;
        float value;
    };
    const Case cases[] = {
        {-1.0f, 0.0f},                               // before the first key
        {0.0f, 0.0f},   {1.0f, 1.0f}, {3.0f, 0.0f},  // at keys
        {0.5f, 0.75f},                               // 0.125 * 2 + 0.5 * 1
        {2.0f, 0.125f},                              // 0.5 * 1 + 0.125 * 2 * -1 - 0.125 * 2 * 0.5
        {7.0f, 0.0f},                                // after the last key
    };
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-6f) << "t = " << c.t;

    AnimationCurve line = AnimationCurve::Linear(0, 10, 2, 30);
    EXPECT_NEAR(line.Evaluate(0.5f), 15.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.0f), 20.0f, 1e-5f);
    EXPECT_EQ(line.Evaluate(5.0f), 30.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);

    // An infinite tangent makes the segment a step: the first key's value holds right up to the
    // next key. Put through the usual sum it would give no finite number.
    AnimationCurve step({{0, 1, 0, inf}, {1, 2, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);

    AnimationCurve added;
    added.AddKey(1, 5);
    // Keys stay sorted by time and AddKey returns the place the key took. Time 0 goes in front, so
    // the key added first moves to index 1.
    EXPECT_EQ(added.AddKey(0, 3), 0);
    EXPECT_EQ(added.keys[1].value, 5.0f);
}

TEST_F(Tweening, ValueTweensCarryTheirOwnValueOfEveryKind) {
    Vector2 anchored;
    Color tint;
    std::vector<int> shown;
    // No getter here: the start is passed in, and the callback receives values that the tween
    // itself keeps.
    Tweens::Value(object, Vector2{0, 0}, Vector2{4, -2}, 0.5f, [&](Vector2 v) {
        anchored = v;
    }).SetEase(Ease::Linear);
    Tweens::Value(object, Color::white(), Color::clear(), 0.5f, [&](Color c) {
        tint = c;
    }).SetEase(Ease::Linear);
    Tweens::Value(object, 0.0f, 3.0f, 0.5f, [&](float v) {
        shown.push_back(Mathf::RoundToInt(v));
    }).SetEase(Ease::Linear);
    Step(15);
    EXPECT_NEAR(anchored.x, 2.0f, kTol);
    EXPECT_NEAR(anchored.y, -1.0f, kTol);
    EXPECT_NEAR(tint.r, 0.5f, kTol);
    EXPECT_NEAR(tint.a, 0.5f, kTol);
    Step(15);
    EXPECT_TRUE(anchored == (Vector2{4, -2}));
    EXPECT_EQ(tint, Color::clear());
    // One call per frame, the last one included, so half a second gives 30 values.
    EXPECT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown.back(), 3);
}

// --- Exact ends and completion frames ---

TEST_F(Tweening, FinishedTweensWriteExactlyTheirEndValue) {
    // Pairs where start + change * 1 misses the end by a rounding step.
    struct Pair {
        float from, to;
    };
    std::vector<Pair> pairs;
    for (int i = 1; pairs.size() < 4 && i < 1000; ++i) {
        const Pair p{0.37f * static_cast<float>(i), -1.3f * static_cast<float>(i) + 0.01f};
        // Keeps a pair if the plain sum misses the end in float arithmetic. Without such pairs, a
        // tween that wrote the sum itself would pass unnoticed.
        if (p.from + (p.to - p.from) * 1.0f != p.to) pairs.push_back(p);
    }
    // If no pair were found, the loop below would run zero times and prove nothing.
    ASSERT_FALSE(pairs.empty());
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::to_string(p.from) + " -> " + std::to_string(p.to));
        float played = 0, killed = 0, looped = 0;
        Counter(played, p.to, 0.5f, "played").From(p.from);
        // Three yoyo loops go there, back and there again, so this too must end exactly on the
        // target.
        Counter(looped, p.to, 0.25f, "looped").From(p.from).SetLoops(3, LoopType::Yoyo);
        TweenHandle toKill = Counter(killed, p.to, 0.5f, "killed").From(p.from);
        Transform& moved = Create("moved").transform();
        // The y component runs the opposite way, from the pair's end to its start, so both
        // directions are covered in one tween.
        Tweens::MoveLocal(moved, Vector3{p.to, p.from, p.to}, 0.5f).From(Vector3{p.from, p.to, 0});
        Step(10);
        toKill.Kill(true);
        Step(50);
        EXPECT_EQ(played, p.to);
        EXPECT_EQ(looped, p.to);
        EXPECT_EQ(killed, p.to);
        EXPECT_EQ(moved.localPosition().x, p.to);
        EXPECT_EQ(moved.localPosition().y, p.from);
        EXPECT_EQ(moved.localPosition().z, p.to);
        // Three of the four tweens write to the journal; the move has no completion callback.
        EXPECT_EQ(journal.size(), 3u);
        journal.clear();
    }
}

TEST_F(Tweening, CompletionRunsOnTheFrameTheElapsedTimeReachesTheDuration) {
    // Frames of 1/64 s add up exactly, so every case below is due after exactly 32 frames.
    constexpr float kExactFrame = 1.0f / 64;
    struct Case {
        const char* name;
        float duration, delay;
        int loops;
    };
    // In every case delay plus duration times loops is 0.5 s: 0.25 + 0.25, 2 * 0.25 and 4 * 0.125.
    // At 1/64 s that is 32 frames with no rounding to blur which frame is the last.
    const Case cases[] = {
        {"half a second", 0.5f, 0, 1},
        {"after a delay", 0.25f, 0.25f, 1},
        {"two loops", 0.25f, 0, 2},
        {"four yoyo loops", 0.125f, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0;
        float valueAtCompletion = -1;
        int completions = 0;
        Tweens::To(
            object, [&] { return value; }, [&](float v) { value = v; }, 2.0f, c.duration)
            .SetDelay(c.delay)
            .SetLoops(c.loops, LoopType::Yoyo)
            .SetEase(Ease::Linear)
            .OnComplete([&] {
                ++completions;
                valueAtCompletion = value;
            });
        Step(31, kExactFrame);
        EXPECT_EQ(completions, 0);
        Step(1, kExactFrame);
        EXPECT_EQ(completions, 1);
        // An even number of yoyo loops ends back on the start, 0; a single loop ends on 2.
        EXPECT_EQ(valueAtCompletion, c.loops % 2 == 0 ? 0.0f : 2.0f);
        Step(1, kExactFrame);
    }
}

TEST_F(Tweening, KillWithCompleteLandsOnTheEndTheLoopsSay) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // A yoyo with an even loop count ends back on its start.
    const Case cases[] = {
        {1, LoopType::Yoyo, 5},     {2, LoopType::Yoyo, 1},  {3, LoopType::Yoyo, 5},
        {4, LoopType::Yoyo, 1},     {-1, LoopType::Yoyo, 5}, {2, LoopType::Restart, 5},
        {-1, LoopType::Restart, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) +
                     (c.type == LoopType::Yoyo ? " yoyo loops" : " restart loops"));
        journal.clear();
        float value = 0;
        TweenHandle h = Counter(value, 5, 0.5f, "done").From(1.0f).SetLoops(c.loops, c.type);
        Step(40);  // into the second loop, if there is one
        // With a single loop the tween has already finished on frame 30, so this kill must not run
        // its completion a second time. The journal is checked for exactly one entry.
        h.Kill(true);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
        Step(30);
        EXPECT_EQ(value, c.end) << "killed: nothing moves it any more";
    }
}

TEST_F(Tweening, ARecycledSlotStartsFromTheDefaultSettings) {
    float first = 0;
    // Every setting differs from its default, so one that survived into the next user of the slot
    // would change how that tween plays.
    Counter(first, 1, 100.0f, "first")  // 100 units a second, speed-based
        .From(5.0f)
        .SetLoops(3, LoopType::Yoyo)
        .SetEase(Ease::Linear)
        .SetDelay(0.1f)
        .SetRelative()
        .SetRealtime()
        .SetSpeedBased();
    Step(120);
    ASSERT_EQ(journal, (std::vector<std::string>{"first"}));
    // Makes sure the slot really is free before the second tween is created.
    ASSERT_EQ(TweenSystem::Current().activeCount(), 0u);

    // The only free slot: this tween takes it, and must play as if none had been there.
    float value = 2;
    Counter(value, 1, 0.5f, "second");
    // At time scale 0 a leftover real-time flag would give itself away by moving the value.
    Time::SetTimeScale(0);
    Step(5);
    EXPECT_EQ(value, 2.0f) << "not in real time";
    Time::SetTimeScale(1);
    Step(15);
    EXPECT_NEAR(value, 1.25f, kTol);  // from the getter's 2, OutQuad(0.5) of the way to 1
    Step(14);
    EXPECT_EQ(journal.size(), 1u);
    // Ends on its 30th counted frame, so no delay, loop count or speed was carried over either.
    Step(1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

namespace {
// Runs a callback from its next update.
struct CallsFromUpdate : Component {
    std::function<void()> call;
    void OnUpdate() override {
        // The member is emptied before the call, so the callback runs once, and it may set a new
        // one without replacing the function that is running.
        if (call) std::exchange(call, nullptr)();
    }
};
}  // namespace

TEST_F(Tweening, RestartWhilePlayingReplaysEveryLoopFromTheNextFrame) {
    float value = 0;
    Tween& t = Counter(value, 3, 0.5f, "done")
                   .From(0.0f)
                   .SetEase(Ease::Linear)
                   .SetLoops(2, LoopType::Yoyo);
    Step(45);  // on the way back in the second loop
    // Confirms the starting point: 45 frames are half-way back through the second loop, so the
    // value is 3 * 0.5 = 1.5.
    ASSERT_NEAR(value, 1.5f, kTol);
    // Restarted in the middle of a frame, before the tweens' step.
    object.AddComponent<CallsFromUpdate>().call = [&t] { t.Restart(); };
    Step();
    EXPECT_EQ(value, 0.0f) << "rewound at once, and not advanced in the same frame";
    // Ten of the 30 frames of a first loop: 3 * 10 / 30 = 1. A restart that kept the loop's
    // direction would give 2 here.
    Step(10);
    EXPECT_NEAR(value, 1.0f, kTol) << "forward again";
    // With the 10 frames before, this is frame 59 of 60 since the restart. Both loops are played
    // again, not just the one that was interrupted.
    Step(49);
    EXPECT_TRUE(journal.empty());
    Step(1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
}

TEST_F(Tweening, UpdateCallbacksRunEveryFrameAndCanPutOffTheCompletion) {
    float plain = 0, restarted = 0;
    int updates = 0;
    Counter(plain, 1, 0.5f, "plain").OnUpdate([&] { ++updates; });
    bool didRestart = false;
    Tween& again = Counter(restarted, 1, 0.5f, "restarted");
    again.OnUpdate([&] {
        // The update callback runs after the frame's value is written and before the completion,
        // so it can see the end value and still put the completion off.
        if (restarted == 1.0f && !didRestart) {
            didRestart = true;
            again.Restart();
        }
    });
    float killed = 0;
    Tween& stopped = Counter(killed, 1, 0.5f, "killed");
    stopped.OnUpdate([&] {
        if (killed == 1.0f) stopped.Kill();
    });
    Step(30);
    // The final frame counts as an update too.
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(killed, 1.0f);
    // One restarted and one killed on their last frame: neither completes then.
    EXPECT_EQ(journal, (std::vector<std::string>{"plain"}));
    // The restarted tween plays its 30 frames over and completes; the flag keeps it from
    // restarting a second time.
    Step(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"plain", "restarted"}));
}

TEST_F(Tweening, TimingCarriesOverLoopEndsAndStartsOnTheDelaysLastFrame) {
    constexpr float kExactFrame = 1.0f / 64;
    // Three loops of 0.3 s end after 0.9 s (57.6 frames), not after three whole-frame loops.
    float looped = 0;
    // 57.6 frames means the 58th. If each loop were rounded up to whole frames, 19.2 would become
    // 20 and the end would slip to frame 60.
    Counter(looped, 1, 0.3f, "looped").SetLoops(3).SetEase(Ease::Linear);
    // A quarter-second delay is over on the 16th frame, which already plays.
    float delayed = 0;
    int delayedUpdates = 0;
    Tween& late =
        Counter(delayed, 1, 1.0f, "delayed").SetDelay(0.25f).OnUpdate([&] { ++delayedUpdates; });
    Step(15, kExactFrame);
    EXPECT_FALSE(late.IsPlaying());
    Step(1, kExactFrame);
    EXPECT_TRUE(late.IsPlaying());
    // No update callback runs while the delay lasts, so the first call comes on the frame that
    // ends it.
    EXPECT_EQ(delayedUpdates, 1);
    // Brings the total to 57 frames, one before the looped tween is due.
    Step(41, kExactFrame);
    EXPECT_TRUE(journal.empty());
    Step(1, kExactFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"looped"}));
}

TEST_F(Tweening, SpeedBasedTweensTakeTheDistanceOverTheSpeed) {
    struct Case {
        float speed;
        int frames;  // until it completes, at 60 a second
    };
    // 0.25 units: half a second at half a unit a second; no speed at all ends at the first step.
    for (const Case c : {Case{0.5f, 30}, Case{0.0f, 1}, Case{-2.0f, 1}}) {
        SCOPED_TRACE(c.speed);
        Transform& t = Create("moved").transform();
        bool done = false;
        Tweens::MoveLocal(t, Vector3{0, 0, 0.25f}, c.speed).SetSpeedBased().OnComplete([&] {
            done = true;
        });
        // For the cases that end at once this is zero frames, and it checks that creating the
        // tween does not already complete it.
        Step(c.frames - 1);
        EXPECT_FALSE(done);
        Step();
        EXPECT_TRUE(done);
        // A speed of zero or less still reaches the target, so a tween without speed can neither
        // hang nor divide by zero.
        EXPECT_EQ(t.localPosition(), (Vector3{0, 0, 0.25f}));
    }
}

TEST_F(Tweening, RelativeRotationTurnsOnFromTheStart) {
    Transform& t = object.transform();
    t.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    // The rotation is applied on top of the start: 30 + 45 = 75 degrees. Without SetRelative it
    // would end at 45.
    Tweens::RotateLocal(t, Quaternion::Euler(0, 45, 0), 0.5f).SetRelative();
    Step(30);
    EXPECT_TRUE(t.localRotation() == Quaternion::Euler(0, 75, 0));
}

TEST_F(Tweening, FailuresNameTheStageThatThrewAndEndTheTween) {
    // Setters and completions can run in a frame's step, or directly inside a call to Kill or
    // Restart. A failure must be handled the same way in each.
    enum class When { Playing, KilledWithComplete, Restarted };
    struct Case {
        const char* stage;
        When when;
    };
    const Case cases[] = {
        {"Tween getter", When::Playing},
        {"Tween setter", When::Playing},
        {"Tween.OnComplete", When::Playing},
        {"Tween setter", When::KilledWithComplete},
        {"Tween.OnComplete", When::KilledWithComplete},
        {"Tween setter", When::Restarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + " when " + std::to_string(static_cast<int>(c.when)));
        const std::string stage = c.stage;
        LogCapture capture;
        bool armed = c.when == When::Playing;  // throws from the start, or once armed
        // Called from all three callbacks with their own stage name. It throws in the one the case
        // names, and there only once armed.
        const auto fail = [&](const std::string& at) {
            if (armed && at == stage) throw ArgumentOutOfRangeError("no value");
        };
        Tween& t = Tweens::To(
                       object,
                       [&] {
                           fail("Tween getter");
                           return 0.0f;
                       },
                       [&](float) { fail("Tween setter"); }, 1.0f, 0.1f)
                       .OnComplete([&] { fail("Tween.OnComplete"); });
        const TweenHandle h = t;
        if (c.when != When::Playing) {
            // Two frames of the six, so the tween is in mid-play and its start has been read
            // before the failure is armed.
            Step(2);
            armed = true;
            // Both calls write a value at once: Restart the start, Kill with completion the end.
            // The failure is therefore logged before the call returns and does not escape into the
            // caller.
            c.when == When::Restarted ? t.Restart() : t.Kill(true);
            EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "logged at once";
            EXPECT_FALSE(h.IsActive());
        }
        Step(10);
        // Still one entry after ten more frames: the failure ended the tween, so it is not tried
        // again.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, stage + " ("));
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(Tweening, EndedTweensIgnoreRestartAndKill) {
    float value = 0;
    int completions = 0;
    Tween& killed = Counter(value, 1, 0.5f, "killed");
    Step(5);
    killed.Kill();
    killed.Restart();  // the same frame, before its slot is recycled
    EXPECT_FALSE(killed.IsActive());
    const float atKill = value;
    Step(60);
    EXPECT_EQ(value, atKill);

    // Killing itself with complete from its own completion does not complete it again.
    float other = 0;
    Tween& self = Counter(other, 1, 0.5f, "self");
    // Replaces Counter's journal note, which is why the journal is expected to stay empty at the
    // end. The tween must count as ended before its completion runs, or this kill would call the
    // completion again without end.
    self.OnComplete([&] {
        ++completions;
        self.Kill(true);
    });
    Step(30);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Tweening, RestartOrKillDuringTheDelayWorksFromTheStartItWouldRead) {
    // Restarted in its delay: nothing read yet, so nothing written.
    float waiting = 7;
    Tween& restarted = Counter(waiting, 1, 0.5f, "restarted").SetDelay(0.5f);
    Step(10);
    // A restart normally rewinds the value, but here there is no known start to rewind to. Writing
    // one anyway would overwrite the 7.
    restarted.Restart();
    EXPECT_EQ(waiting, 7.0f);
    // Killed with complete in its delay: the start is read, so a relative end lands on it.
    float relative = 2;
    // Killed before any frame has run. The end is 2 + 3 = 5, which can be known only by reading
    // the start first.
    Counter(relative, 3, 1.0f, "relative").SetRelative().SetDelay(1.0f).handle().Kill(true);
    EXPECT_EQ(relative, 5.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"relative"}));
}

TEST_F(Tweening, AKilledTweenHoldsUpNoOtherTween) {
    float a = 0, b = 0;
    TweenHandle first = Counter(a, 1, 0.5f, "a");
    Counter(b, 1, 0.5f, "b");
    Step(10);
    first.Kill();  // stays listed, inactive, until the next step
    // Frame 29 of 30. If removing the killed tween made the step skip the one listed after it, b
    // would lose a frame and miss its end on the next.
    Step(19);
    EXPECT_TRUE(journal.empty());
    Step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
}

TEST_F(Tweening, AnEndedTweenLetsGoOfItsCallbacksAtTheNextStep) {
    const auto token = std::make_shared<int>(0);
    float value = 0;
    Tweens::To(
        object, [&value, token] { return value; }, [&value, token](float v) { value = v; }, 1.0f,
        0.1f)
        .OnUpdate([token] {})
        .OnComplete([token] {});
    // The local variable and one copy in each of the four callbacks.
    ASSERT_EQ(token.use_count(), 5);
    Step(6);  // completes, and its slot is recycled at the end of the step
    // Were the callbacks kept until the slot is used again, whatever they own would stay alive for
    // an unknown time.
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(Tweening, KillAllEndsEveryTweenWithOrWithoutCompletion) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "with completion" : "without");
        journal.clear();
        float a = 0, b = 0, c = 0;
        Counter(a, 1, 0.5f, "a");
        Counter(b, 2, 0.5f, "b");
        // Still in its delay when the others are playing: it must count as active, and with
        // completion it must jump to 3 without having played at all.
        Counter(c, 3, 0.5f, "c").SetDelay(1.0f);
        Step(5);
        EXPECT_EQ(TweenSystem::Current().activeCount(), 3u);
        TweenSystem::Current().KillAll(complete);
        // The count drops at once, with no step in between.
        EXPECT_EQ(TweenSystem::Current().activeCount(), 0u);
        EXPECT_EQ(journal, complete ? (std::vector<std::string>{"a", "b", "c"})
                                    : std::vector<std::string>{});
        EXPECT_EQ(c, complete ? 3.0f : 0.0f);
        Step(60);
    }
}
