/*
 * Exercises several engine components through scene objects made by the fixture: pooled prefab
 * instances, vibration pulses, an on-screen stick, an orbiting camera, a lagging bone and drawn
 * lines. Most tests follow one pattern: set public fields, call Step to let frames run, then
 * compare the transform or component state with values worked out by hand. The stick tests need no
 * frames, since its handlers are called directly and answer at once. Haptics is static, so its
 * fixture has to restore that shared state, while the other groups build on the engine fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Haptics.h"
#include "engine/JoystickBase.h"
#include "engine/LineDrawing.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/OrbitalCameraRig.h"
#include "engine/SecondaryMotionBone.h"

using namespace engine;
using testing_support::EngineTest;

// Compares by distance, so one tolerance covers all three axes together. Both arguments are
// evaluated more than once when a check fails, so pass expressions without side effects. A vector
// literal must be written as Vector3(...), because commas inside bare braces would split the
// macro's arguments.
#define EXPECT_VEC_NEAR(a, b, tol) \
    EXPECT_LT(((a) - (b)).magnitude(), tol) << "got (" << (a).x << ", " << (a).y << ", " << (a).z << ")"

namespace {
// Copies the object's name during OnCreate, so a test can tell whether the pool names an instance
// before its components are created or only afterwards. The enable count tells a reused instance
// from a fresh one.
struct EnableCounter : Component {
    int enables = 0;
    std::string nameAtCreation;
    void OnCreate() override { nameAtCreation = object().name; }
    void OnEnable() override { ++enables; }
};
}  // namespace

// --- Object pool ---

class Pools : public EngineTest {
protected:
    // The scale of one half is there to be lost: a reuse under another parent that rebuilt the
    // local scale wrongly would no longer read 0.5.
    Prefab spark{"Spark", [](SceneObject& root) {
                     root.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
                     root.AddComponent<EnableCounter>();
                 }};
};

TEST_F(Pools, DespawnedInstanceComesBackUnderTheNewParentAtTheNewPlace) {
    ObjectPool& pool = ObjectPool::For(spark);
    EXPECT_EQ(pool.object().name, "Spark Pool");
    EXPECT_EQ(&ObjectPool::For(spark), &pool);

    auto& first = Create("first");
    auto& second = Create("second");
    // The second parent is moved and turned so that world and local poses differ. Spawn takes
    // world values, and a pool that wrote them as local ones would miss (4, 5, 6) and the 45
    // degree turn below.
    second.transform().SetPosition({10, 0, 0});
    second.transform().SetRotation(Quaternion::Euler(0, 90, 0));

    SceneObject* a = pool.Spawn(&first.transform(), {1, 2, 3}, Quaternion::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Spark_0");
    EXPECT_EQ(a->GetComponent<EnableCounter>()->nameAtCreation, "Spark_0");
    EXPECT_EQ(a->transform().parent(), &first.transform());
    EXPECT_VEC_NEAR(a->transform().position(), Vector3(1, 2, 3), 1e-5f);

    pool.Despawn(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.availableCount(), 1u);
    pool.Despawn(*a);  // twice is once
    EXPECT_EQ(pool.availableCount(), 1u);

    Quaternion turn = Quaternion::Euler(0, 45, 0);
    SceneObject* b = pool.Spawn(&second.transform(), {4, 5, 6}, turn);
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->activeInHierarchy());
    // One enable came from the first spawn and one from the reuse, so the second Despawn of the
    // same object added none.
    EXPECT_EQ(b->GetComponent<EnableCounter>()->enables, 2);
    EXPECT_EQ(b->transform().parent(), &second.transform());
    EXPECT_VEC_NEAR(b->transform().position(), Vector3(4, 5, 6), 1e-4f);
    EXPECT_TRUE(b->transform().rotation() == turn);
    EXPECT_VEC_NEAR(b->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f), 1e-6f);

    // The only instance is out again, so the pool has to build another, numbered after the first.
    // This overload gives no parent, which leaves the object at the scene root.
    SceneObject* c = pool.Spawn({0, 0, 0});
    EXPECT_NE(c, a);
    EXPECT_EQ(c->name, "Spark_1");
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_EQ(pool.instanceCount(), 2u);
}

TEST_F(Pools, FullPoolWarnsAndSpawnsNothingUntilAnInstanceIsFree) {
    ObjectPool& pool = ObjectPool::For(spark);
    // The capacity counts instances that are out as well as those waiting, so a single spawned
    // object already fills this pool.
    pool.capacity = 1;
    SceneObject* a = pool.Spawn({0, 0, 0});
    ASSERT_NE(a, nullptr);
    {
        LogCapture capture;
        EXPECT_EQ(pool.Spawn({0, 0, 0}), nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Not enough capacity in pool to instantiate : Spark"));
    }
    EXPECT_EQ(pool.instanceCount(), 1u);
    pool.Despawn(*a);
    EXPECT_EQ(pool.Spawn({0, 0, 0}), a);

    // An instance destroyed elsewhere leaves the pool and makes room.
    engine.Destroy(*a);
    // The count is read after a frame has run, once the destruction has gone through.
    Step();
    EXPECT_EQ(pool.instanceCount(), 0u);
    SceneObject* b = pool.Spawn({0, 0, 0});
    ASSERT_NE(b, nullptr);
    // Numbering goes on from the instances made before and does not restart with the emptied pool,
    // so the name Spark_0 is not handed out again.
    EXPECT_EQ(b->name, "Spark_1");
}

TEST_F(Pools, InstancesFindTheirWayBackToTheirOwnPool) {
    // A prefab without a build function is still valid and gives a bare object.
    Prefab smoke{"Smoke", nullptr};
    SceneObject* s = ObjectPool::For(spark).Spawn({0, 0, 0});
    SceneObject* m = ObjectPool::For(smoke).Spawn({0, 0, 0});
    EXPECT_EQ(ObjectPool::OwnerOf(*m), &ObjectPool::For(smoke));
    EXPECT_TRUE(ObjectPool::Release(*s));
    EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(ObjectPool::For(spark).availableCount(), 1u);
    EXPECT_EQ(ObjectPool::For(smoke).availableCount(), 0u);

    auto& stranger = Create("stranger");
    EXPECT_FALSE(ObjectPool::Release(stranger));
    // Capturing starts after Release, which reports a stranger through its return value. The
    // single error counted is therefore Despawn's, and the stranger stays active.
    LogCapture capture;
    ObjectPool::For(smoke).Despawn(stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(Pools, DesignerPlacedPoolIsTheOneFoundForItsTemplate) {
    // The pool is found through its prefab field, which is set after the component was added, so
    // the lookup must not depend on the value at creation.
    auto& placed = Create("Damage numbers").AddComponent<ObjectPool>();
    placed.prefab = &spark;
    EXPECT_EQ(&ObjectPool::For(spark), &placed);
    placed.prefab = nullptr;
    EXPECT_THROW(placed.Spawn({0, 0, 0}), NullReferenceError);
}

// --- Haptics ---

class HapticPulses : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ClearRecorded(); }
    // The device callback captures a vector local to a test by reference, so it must be dropped
    // before a later test plays a pulse. Enabling again matters too, since a switched-off state
    // would silence the tests that follow.
    void TearDown() override {
        Haptics::SetEnabled(true);
        Haptics::SetDevice(nullptr);
        Haptics::ClearRecorded();
    }
};

TEST_F(HapticPulses, PlayedPulsesAreRecordedInOrderAndSilencedWhenOff) {
    std::vector<HapticPulse> played;
    Haptics::SetDevice([&](HapticPulse p) { played.push_back(p); });
    Haptics::Light();
    Haptics::Medium();
    Haptics::Heavy();
    Haptics::Success();
    const std::vector<HapticPulse> all = {HapticPulse::Light, HapticPulse::Medium, HapticPulse::Heavy,
                                          HapticPulse::Success};
    EXPECT_EQ(Haptics::Recorded(), all);
    EXPECT_EQ(played, all);

    // Switching off stops both the record and the device, so both stay at four entries.
    Haptics::SetEnabled(false);
    Haptics::Medium();
    EXPECT_EQ(Haptics::Recorded().size(), 4u);
    EXPECT_EQ(played.size(), 4u);
    Haptics::SetEnabled(true);
    Haptics::ClearRecorded();
    Haptics::Heavy();
    EXPECT_EQ(Haptics::Recorded(), std::vector<HapticPulse>{HapticPulse::Heavy});
}

TEST_F(HapticPulses, LogKeepsOnlyTheLatestPulses) {
    // With the Success below, eleven pulses more than the limit are played. The oldest ones must
    // be dropped for the last to be kept at the back.
    for (size_t i = 0; i < Haptics::kMaxRecorded + 10; ++i) Haptics::Light();
    Haptics::Success();
    EXPECT_EQ(Haptics::Recorded().size(), Haptics::kMaxRecorded);
    EXPECT_EQ(Haptics::Recorded().back(), HapticPulse::Success);
}

// --- Joystick ---

class Joysticks : public EngineTest {
protected:
    JoystickBase& stick = Create("stick").AddComponent<JoystickBase>();
    static PointerEventData At(float x, float y, int id = 0) {
        PointerEventData e;
        e.pointerId = id;
        e.position = {x, y};
        return e;
    }
};

TEST_F(Joysticks, FloatingStickReadsTheDragFromWhereThePressLanded) {
    stick.handleRange = 100;
    stick.deadZone = 0.2f;
    stick.OnPointerDown(At(300, 200));
    EXPECT_TRUE(stick.pressed());
    // A floating stick takes the press itself as its centre, so there is no deflection until a
    // drag.
    EXPECT_EQ(stick.direction(), Vector2::zero());
    EXPECT_EQ(stick.centre(), Vector2(300, 200));
    struct Case {
        Vector2 pointer;
        Vector2 expected;
    };
    // Each expectation is the offset from (300, 200) divided by the range of 100. (600, 600) is
    // off by (300, 400), length 500, and is scaled back to (0.6, 0.8). (310, 205) has length about
    // 0.11, below the dead zone of 0.2, and reads zero. Beyond the dead zone the value is not
    // rescaled: half way still reads 0.5.
    const Case cases[] = {
        {{350, 200}, {0.5f, 0}},     // half way right
        {{300, 120}, {0, -0.8f}},    // down
        {{330, 240}, {0.3f, 0.4f}},  // diagonal inside the range
        {{600, 600}, {0.6f, 0.8f}},  // far out: clamped to unit length, same heading
        {{310, 205}, {0, 0}},        // inside the dead zone
    };
    for (const Case& c : cases) {
        stick.OnDrag(At(c.pointer.x, c.pointer.y));
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-5f) << c.pointer.x << "," << c.pointer.y;
    }
    stick.OnDrag(At(400, 200, 7));  // another finger
    // The last case left the stick at zero, so a drag accepted from pointer 7 would show here as
    // full deflection to the right.
    EXPECT_EQ(stick.direction(), Vector2::zero());
    stick.OnDrag(At(400, 200));
    EXPECT_EQ(stick.handleOffset(), Vector2(100, 0));
    stick.OnPointerUp(At(400, 200));
    EXPECT_FALSE(stick.pressed());
    EXPECT_EQ(stick.direction(), Vector2::zero());
    stick.OnDrag(At(500, 200));  // drags after release are ignored
    EXPECT_EQ(stick.direction(), Vector2::zero());
}

TEST_F(Joysticks, FixedStickMeasuresFromItsOwnCentre) {
    stick.kind = JoystickKind::Fixed;
    stick.fixedCentre = {100, 100};
    stick.handleRange = 50;
    // Unlike the floating kind, a fixed stick deflects on the press alone: 25 units above its
    // centre over a range of 50 gives 0.5. Disabling it mid-press must release it, or the last
    // direction would stick.
    stick.OnPointerDown(At(100, 125));
    EXPECT_EQ(stick.centre(), Vector2(100, 100));
    EXPECT_EQ(stick.direction(), Vector2(0, 0.5f));
    stick.SetEnabled(false);
    EXPECT_EQ(stick.direction(), Vector2::zero());
    EXPECT_FALSE(stick.pressed());
}

// --- Orbital camera rig ---

class OrbitRigs : public EngineTest {};

TEST_F(OrbitRigs, StandsOnTheOrbitAndLooksAtTheTarget) {
    auto& target = Create("dog");
    target.transform().SetPosition({1, 0, 2});
    auto& rig = Create("rig").AddComponent<OrbitalCameraRig>();
    rig.target = &target;
    rig.radius = 10;
    rig.height = 3;
    struct Case {
        float axis;
        Vector3 expected;
    };
    // The expected place is the target plus (-10 sin axis, 3, -10 cos axis), so axis 0 stands
    // behind it on z and 90 stands at x = 1 - 10 = -9. 450 must match 90.
    const Case cases[] = {{0, {1, 3, -8}}, {90, {-9, 3, 2}}, {180, {1, 3, 12}}, {-90, {11, 3, 2}}, {450, {-9, 3, 2}}};
    for (const Case& c : cases) {
        rig.SetHorizontalAxis(c.axis);
        Step();
        Transform& t = rig.transform();
        EXPECT_VEC_NEAR(t.position(), c.expected, 1e-4f);
        EXPECT_VEC_NEAR(t.forward(), (target.transform().position() - t.position()).normalized(), 1e-4f);
    }
    // The axis is still 450 from the last case, so only z follows the target, from 2 to 12.
    target.transform().SetPosition({1, 0, 12});
    Step();
    EXPECT_VEC_NEAR(rig.transform().position(), Vector3(-9, 3, 12), 1e-4f);
}

// Whole turns are removed toward zero: 370 becomes 10 and -725 becomes -5, not 355. Wrapping into
// 0 to 360 would break the -30 case.
TEST_F(OrbitRigs, AxisWrapsKeepingItsSign) {
    auto& rig = Create("rig").AddComponent<OrbitalCameraRig>();
    rig.SetHorizontalAxis(370);
    EXPECT_FLOAT_EQ(rig.horizontalAxis(), 10);
    rig.SetHorizontalAxis(-30);
    EXPECT_FLOAT_EQ(rig.horizontalAxis(), -30);
    rig.SetHorizontalAxis(-725);
    EXPECT_FLOAT_EQ(rig.horizontalAxis(), -5);
    rig.transform().SetPosition({4, 4, 4});
    Step();  // no target: stays put
    EXPECT_VEC_NEAR(rig.transform().position(), Vector3(4, 4, 4), 1e-6f);
}

// --- Secondary motion bone ---

class Bones : public EngineTest {
protected:
    SceneObject& body = Create("body");
    SceneObject& ear = Create("ear", &body.transform());
    // The bone is added later, in each test, so this position is already set and serves as its
    // rest pose.
    void SetUp() override { ear.transform().SetLocalPosition({0, 1, 0}); }
};

TEST_F(Bones, LagsBehindItsParentThenSettlesAtRest) {
    auto& bone = ear.AddComponent<SecondaryMotionBone>();
    // A frame at rest comes first, so the move that follows is seen as motion.
    Step();
    body.transform().SetPosition({0.3f, 0, 0});
    Step();
    float lag = 0.3f - ear.transform().position().x;
    EXPECT_GT(lag, 0.05f);  // still behind
    // The rest position has length 1, so any excess over 1 comes from the bone's offset, which
    // maxOffset bounds.
    EXPECT_LE(ear.transform().localPosition().magnitude() - 1.0f, bone.maxOffset);
    Step(180);
    EXPECT_VEC_NEAR(ear.transform().localPosition(), Vector3(0, 1, 0), 1e-3f);

    body.transform().SetRotation(Quaternion::Euler(0, 0, 40));
    Step();
    EXPECT_GT(Quaternion::Angle(ear.transform().rotation(), body.transform().rotation()), 1.0f);
    Step(180);
    EXPECT_LT(Quaternion::Angle(ear.transform().rotation(), body.transform().rotation()), 0.1f);
}

TEST_F(Bones, DisabledBoneSitsAtItsRestPose) {
    auto& bone = ear.AddComponent<SecondaryMotionBone>();
    Step();
    body.transform().SetPosition({5, 0, 0});
    Step();
    // The rest pose is checked without a Step in between, so disabling must restore it at once.
    bone.SetEnabled(false);
    EXPECT_VEC_NEAR(ear.transform().localPosition(), Vector3(0, 1, 0), 1e-6f);
    body.transform().SetPosition({-5, 0, 0});
    Step(3);
    EXPECT_VEC_NEAR(ear.transform().position(), Vector3(-5, 1, 0), 1e-5f);
    engine.time().timeScale = 0;
    bone.SetEnabled(true);
    body.transform().SetPosition({0, 0, 0});
    Step(3);  // paused: not simulated, carried along with the parent untouched
    EXPECT_VEC_NEAR(ear.transform().position(), Vector3(0, 1, 0), 1e-5f);
}

// --- Lines and trails ---

class Lines : public EngineTest {};

TEST_F(Lines, TrailRecordsItsPathWhileEmittingAndForgetsOldPoints) {
    auto& o = Create("finger");
    auto& line = o.AddComponent<LineDrawing>();
    line.trail = true;
    line.time = 0.51f;  // clear of whole frames, so float sums do not decide
    line.minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        o.transform().SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    ASSERT_EQ(line.pointCount(), 10u);
    EXPECT_VEC_NEAR(line.points().front(), Vector3(0, 0, 0), 1e-6f);
    EXPECT_VEC_NEAR(line.WorldPoints().back(), Vector3(9, 0, 0), 1e-6f);
    // This is frame 11, and the point would lie only 0.05 from the last one, under the spacing of
    // 0.1.
    o.transform().SetPosition({9.05f, 0, 0});  // closer than the minimum spacing
    Step();
    EXPECT_EQ(line.pointCount(), 10u);

    // With emission off, the jump to x = 20 adds no point, but the existing ones go on ageing.
    line.emitting = false;
    o.transform().SetPosition({20, 0, 0});
    // Point i was added in frame i + 1; after frame 35 the four added in frames 1 to 4 are
    // 31/60 s old or more, past their time.
    Step(24);
    EXPECT_EQ(line.pointCount(), 6u);
    EXPECT_VEC_NEAR(line.points().front(), Vector3(4, 0, 0), 1e-6f);
    // By frame 65 even the newest point, from frame 10, is 55/60 s old, so the trail empties.
    Step(30);
    EXPECT_EQ(line.pointCount(), 0u);
}

TEST_F(Lines, PlainLineKeepsItsPointsAndMapsLocalOnesToWorld) {
    auto& o = Create("line");
    o.transform().SetPosition({0, 0, 5});
    o.transform().SetLocalScale({2, 2, 2});
    auto& line = o.AddComponent<LineDrawing>();
    line.useWorldSpace = false;
    line.SetPoints({{0, 0, 0}, {1, 0, 0}});
    line.AddPoint({1, 1, 0});
    // Without trail set, points do not age, however many frames pass.
    Step(120);
    // Local points are scaled by 2 and then moved by 5 on z, so (1, 1, 0) becomes (2, 2, 5).
    const std::vector<Vector3> expected = {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}};
    ASSERT_EQ(line.WorldPoints().size(), 3u);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_VEC_NEAR(line.WorldPoints()[i], expected[i], 1e-5f);
    line.Clear();
    EXPECT_EQ(line.pointCount(), 0u);
}
