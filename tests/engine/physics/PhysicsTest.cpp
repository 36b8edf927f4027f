/*
 * Steps small scenes through the physics and checks what comes out: trigger and collision
 * callbacks, the motion of bodies under forces, friction and drag, and ray casts. Log attaches a
 * ContactLog that writes into the fixture's one journal, so a test can compare which callbacks
 * ran, on whom and in what order. A scene is built first and then advanced with PhysicsSteps, one
 * step per frame. Loops that build a scene for each case destroy its colliders before the next.
 * One test needs no scene and compares the overlap and contact geometry directly on random shapes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;
using testing_support::PhysicsTest;
using Journal = std::vector<std::string>;

namespace {
// Writes "<object>.<event>:<other object>" for every contact hook.
struct ContactLog : Component {
    // Keeps a reference, not a copy: all logs of a test write to the same journal, which has to
    // outlive them.
    explicit ContactLog(Journal& j) : journal(j) {}
    void OnTriggerEnter(Collider& other) override {
        journal.push_back(object().name + ".enter:" + other.object().name);
        lastOther = &other;
    }
    void OnTriggerExit(Collider& other) override {
        journal.push_back(object().name + ".exit:" + other.object().name);
        lastOther = &other;
    }
    void OnCollisionEnter(const Collision& c) override {
        journal.push_back(object().name + ".collision:" + c.object().name);
        // Stored as a copy so that a test can look at the details after the steps have run.
        collisions.push_back(c);
    }
    Journal& journal;
    Collider* lastOther = nullptr;  // compared, never dereferenced
    std::vector<Collision> collisions;
};

// Moves its object along +z by `speed` each physics step, as the runner's follower would.
struct Pusher : Component {
    float speed = 0;
    void OnFixedUpdate() override {
        // Moves the transform directly and leaves any body's velocity alone. At speed 6 and a step
        // of 0.02 s that is 0.12 per step.
        transform().Translate(Vector3{0, 0, speed * Time::deltaTime()});
    }
};

class PhysicsWorld : public PhysicsTest {
protected:
    Journal journal;

    ContactLog& Log(SceneObject& o) { return o.AddComponent<ContactLog>(journal); }
};
}  // namespace

// --- Triggers ---

TEST_F(PhysicsWorld, TriggerEnterOnceWhileOverlappingAndExitWhenItEnds) {
    // The gate spans z = -0.25 to 0.25 and the runner starts at z = -3.5 to -2.5, so the first
    // steps must stay silent.
    auto& gate = BoxAt("gate", {0, 0, 0}, {2, 2, 0.5f}, true);
    auto& runner = BoxAt("runner", {0, 0, -3}, {1, 1, 1}, false);
    runner.AddComponent<PhysicsBody>().isKinematic = true;
    auto& gateLog = Log(gate);
    auto& runnerLog = Log(runner);
    PhysicsSteps(2);
    EXPECT_TRUE(journal.empty());

    runner.transform().SetPosition({0.5f, 0, 0.2f});
    // Five steps of overlap must still give one enter for each side; a report on every step would
    // fill the journal.
    PhysicsSteps(5);
    EXPECT_EQ(journal, (Journal{"gate.enter:runner", "runner.enter:gate"}));
    // Each side is handed the other's collider.
    EXPECT_EQ(gateLog.lastOther, runner.GetComponent<Collider>());
    EXPECT_EQ(runnerLog.lastOther, gate.GetComponent<Collider>());

    runner.transform().SetPosition({0, 0, 3});
    PhysicsSteps(3);
    EXPECT_EQ(journal, (Journal{"gate.enter:runner", "runner.enter:gate", "gate.exit:runner",
                                "runner.exit:gate"}));

    // Back inside the gate: two more enters on top of the four entries so far.
    runner.transform().SetPosition({0, 0, 0});
    PhysicsSteps(1);
    EXPECT_EQ(journal.size(), 6u) << "a new overlap enters again";
}

// How a party can leave an overlap other than by moving away.
enum class Leave { DeactivateObject, DisableCollider, DestroyObject, DeactivateParent };

// One test body is run for every way of leaving, so all of them are held to the same rule: the one
// who stays hears a single exit, the one who leaves hears nothing.
class TriggerLeave : public PhysicsWorld, public ::testing::WithParamInterface<Leave> {};

std::string LeaveName(const ::testing::TestParamInfo<Leave>& info) {
    switch (info.param) {
        case Leave::DeactivateObject:
            return "DeactivateObject";
        case Leave::DisableCollider:
            return "DisableCollider";
        case Leave::DestroyObject:
            return "DestroyObject";
        case Leave::DeactivateParent:
            return "DeactivateParent";
    }
    // Reached only by a value outside the enum, which still gets a usable test name.
    return "Leave" + std::to_string(static_cast<int>(info.param));
}

TEST_P(TriggerLeave, RemainingPartyGetsOneExitAtOnceAndTheLeaverNothing) {
    // An otherwise empty parent, there so that one of the cases can switch the visitor off from
    // above.
    auto& holder = Create("holder");
    auto& zone = BoxAt("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& visitor = BoxAt("visitor", {0, 0, 0}, {1, 1, 1}, false);
    visitor.transform().SetParent(&holder.transform());
    visitor.AddComponent<PhysicsBody>().isKinematic = true;
    auto& zoneLog = Log(zone);
    Log(visitor);
    // The reference turns false once the object is gone, which is how the test sees the
    // destruction. The raw collider pointer below may be dangling by then and is only compared.
    Ref<SceneObject> visitorRef(visitor);
    Collider* visitorCollider = visitor.GetComponent<Collider>();
    PhysicsSteps(1);
    ASSERT_EQ(journal, (Journal{"zone.enter:visitor", "visitor.enter:zone"}));
    // From here on the journal holds just what the leaving and the return cause.
    journal.clear();

    // No physics step follows these changes before the journal is checked, so the exit must be
    // sent by the change itself and not found by the next step.
    switch (GetParam()) {
        case Leave::DeactivateObject:
            visitor.SetActive(false);
            break;
        case Leave::DisableCollider:
            visitor.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Leave::DestroyObject:
            engine.Destroy(visitor);
            break;
        case Leave::DeactivateParent:
            holder.SetActive(false);
            break;
    }
    if (GetParam() == Leave::DestroyObject) {
        EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
        Step(1, 0.001f);  // no physics step: the exit comes from the destruction itself
        EXPECT_FALSE(visitorRef);
    }
    EXPECT_EQ(journal, (Journal{"zone.exit:visitor"}));
    // The pair must be forgotten along with the exit, or a later step could report the same exit
    // again.
    EXPECT_EQ(PhysicsSystem::Of(engine).triggerPairCount(), 0u);
    PhysicsSteps(3);
    EXPECT_EQ(journal, (Journal{"zone.exit:visitor"})) << "nothing more while it is away";
    EXPECT_EQ(zoneLog.lastOther, visitorCollider);

    // A destroyed visitor cannot come back, so the second half is for the other three ways.
    if (GetParam() == Leave::DestroyObject) return;
    // Each change has to be undone where it was made: a visitor whose parent is inactive would not
    // return by being activated itself. The default stands for the deactivated object.
    switch (GetParam()) {
        case Leave::DisableCollider:
            visitor.GetComponent<Collider>()->SetEnabled(true);
            break;
        case Leave::DeactivateParent:
            holder.SetActive(true);
            break;
        default:
            visitor.SetActive(true);
            break;
    }
    // Unlike the exit, the return is noticed by a physics step, and both sides hear of it as if
    // they had never met.
    PhysicsSteps(1);
    EXPECT_EQ(journal, (Journal{"zone.exit:visitor", "zone.enter:visitor", "visitor.enter:zone"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerLeave,
                         ::testing::Values(Leave::DeactivateObject, Leave::DisableCollider,
                                           Leave::DestroyObject, Leave::DeactivateParent),
                         LeaveName);

// Counts enters from objects tagged "Player", the way gates and pickups filter them.
struct PlayerGate : Component {
    int hits = 0;
    bool deactivateOnHit = false;
    void OnTriggerEnter(Collider& other) override {
        // Filtered before counting, so the untagged bystander taking the same path adds no hits.
        if (!other.object().CompareTag("Player")) return;
        ++hits;
        // Switches the gate off from inside its own callback, while the step that found the
        // contact is still under way.
        if (deactivateOnHit) object().SetActive(false);
    }
};

// Three ways of travelling: moving the transform of a kinematic body, giving a dynamic body a
// velocity, and moving the transform of a collider that has no body at all.
enum class Mover { KinematicBodyPushed, DynamicBodyVelocity, NoBodyPushed };
struct RowCase {
    Mover mover;
    bool gatesDeactivateOnHit;
};

class TriggerRow : public PhysicsWorld, public ::testing::WithParamInterface<RowCase> {};

// "KinematicBodyPushed_GatesDeactivate": how the runners move, then what a hit gate does.
std::string RowCaseName(const ::testing::TestParamInfo<RowCase>& info) {
    std::string name;
    switch (info.param.mover) {
        case Mover::KinematicBodyPushed:
            name = "KinematicBodyPushed";
            break;
        case Mover::DynamicBodyVelocity:
            name = "DynamicBodyVelocity";
            break;
        case Mover::NoBodyPushed:
            name = "NoBodyPushed";
            break;
    }
    name += info.param.gatesDeactivateOnHit ? "_GatesDeactivate" : "_GatesStay";
    return name;
}

TEST_P(TriggerRow, PlayerRunningThroughARowOfGatesEntersEachOnce) {
    // The gates stand at z = 2, 4 and so on up to 12, each 0.3 thick.
    std::vector<PlayerGate*> gates;
    for (int i = 0; i < 6; ++i) {
        auto& g = BoxAt("gate" + std::to_string(i), {0, 1, 2.0f + 2.0f * static_cast<float>(i)},
                        {3, 2, 0.3f}, true);
        auto& gate = g.AddComponent<PlayerGate>();
        gate.deactivateOnHit = GetParam().gatesDeactivateOnHit;
        gates.push_back(&gate);
    }
    BoxAt("track", {0, -0.5f, 7}, {4, 1, 20}, false);  // static floor under the gates
    // Its underside is at y = 0.2, clear of the track's top at 0, so friction cannot slow the
    // runner.
    auto& player = BoxAt("player", {0, 1, 0}, {0.6f, 1.6f, 0.6f}, false);
    player.tag = "Player";
    // Spans x = 0.65 to 0.95, inside the gates' width of 1.5 to either side but clear of the
    // player, which ends at x = 0.3.
    auto& bystander =
        BoxAt("bystander", {0.8f, 1, 0}, {0.3f, 0.3f, 0.3f}, false);  // untagged, same path
    // The player is 0.6 deep, so it overlaps a gate over 0.9 m of travel, about seven steps. One
    // hit per gate thus shows both that no gate is skipped and that no step repeats the enter.
    const float speed = 6.0f;  // 0.12 per step, thinner than a gate
    for (SceneObject* o : {&player, &bystander}) {
        switch (GetParam().mover) {
            case Mover::KinematicBodyPushed:
                o->AddComponent<PhysicsBody>().isKinematic = true;
                o->AddComponent<Pusher>().speed = speed;
                break;
            case Mover::DynamicBodyVelocity: {
                auto& body = o->AddComponent<PhysicsBody>();
                body.useGravity = false;
                body.velocity = {0, 0, speed};
                break;
            }
            case Mover::NoBodyPushed:
                o->AddComponent<Pusher>().speed = speed;
                break;
        }
    }
    // 200 steps of 0.12 cover 24 m; the next line makes sure the player really got beyond the last
    // gate before the hits are judged.
    PhysicsSteps(200);
    ASSERT_GT(player.transform().position().z, 14.0f);
    for (PlayerGate* g : gates) EXPECT_EQ(g->hits, 1) << g->object().name;
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerRow,
                         ::testing::Values(RowCase{Mover::KinematicBodyPushed, false},
                                           RowCase{Mover::DynamicBodyVelocity, false},
                                           RowCase{Mover::NoBodyPushed, false},
                                           RowCase{Mover::KinematicBodyPushed, true},
                                           RowCase{Mover::NoBodyPushed, true}),
                         RowCaseName);

TEST_F(PhysicsWorld, WhichPairsReportTriggers) {
    struct Side {
        bool trigger;
        // Static means that the object gets no PhysicsBody at all.
        enum { Static, Kinematic, Dynamic } body;
    };
    struct Case {
        Side a, b;
        bool reports;
    };
    const Case cases[] = {
        {{true, Side::Static},
         {true, Side::Static},
         false},  // static volumes never report each other
        {{true, Side::Static},
         {false, Side::Static},
         true},  // an object moved by hand sets off a gate
        {{true, Side::Static}, {true, Side::Kinematic}, true},
        {{true, Side::Static}, {false, Side::Dynamic}, true},
        {{false, Side::Static}, {false, Side::Kinematic}, false},  // solids only: no trigger
    };
    int index = 0;
    for (const Case& c : cases) {
        journal.clear();
        // Each case is placed 10 m further along, well away from where the earlier ones stood.
        float x = 10.0f * static_cast<float>(index++);
        SceneObject* objects[2] = {&BoxAt("a", {x, 0, 0}, {1, 1, 1}, c.a.trigger),
                                   &BoxAt("b", {x + 0.5f, 0, 0}, {1, 1, 1}, c.b.trigger)};
        const Side* sides[2] = {&c.a, &c.b};
        for (int i = 0; i < 2; ++i) {
            Log(*objects[i]);
            if (sides[i]->body == Side::Static) continue;
            auto& body = objects[i]->AddComponent<PhysicsBody>();
            body.isKinematic = sides[i]->body == Side::Kinematic;
            // Without this a dynamic box would begin to fall during the step.
            body.useGravity = false;
        }
        PhysicsSteps(1);
        // Stays empty for pairs that must not report, so the comparison also catches unwanted
        // callbacks.
        Journal expected;
        if (c.reports) expected = {"a.enter:b", "b.enter:a"};
        // index was already raised when x was computed, hence the minus one.
        EXPECT_EQ(journal, expected) << "case " << index - 1;
        engine.DestroyImmediate(*objects[0]);
        engine.DestroyImmediate(*objects[1]);
    }
}

// Static colliders' world shapes are kept between steps; whatever changes one is still seen.
TEST_F(PhysicsWorld, StaticCollidersChangedByHandOverlapAtTheNextStep) {
    struct Case {
        const char* what;
        // Gets both objects, since a collider's world shape can change through its parent as well
        // as through itself.
        std::function<void(SceneObject& holder, SceneObject& probe)> change;
    };
    // The probe starts at world z = -5 + 15 = 10, out of reach of the gate, which ends at z = 1.
    // Each change brings it over the gate by another route, so a kept shape that misses one kind
    // of change fails under that case's name.
    const Case cases[] = {
        {"probe moved",
         [](SceneObject&, SceneObject& p) {
             p.transform().SetPosition({0, 0, 0});
         }},
        {"holder moved",
         [](SceneObject& h, SceneObject&) {
             // Moves the child along: -15 + 15 = 0.
             h.transform().SetLocalPosition({0, 0, -15});
         }},
        {"holder scaled",
         [](SceneObject& h, SceneObject&) {
             // Scales the child's offset too: -5 + 15 / 3 = 0.
             h.transform().SetLocalScale({1, 1, 1 / 3.0f});
         }},
        {"box grown",
         [](SceneObject&, SceneObject& p) { p.GetComponent<BoxCollider>()->size.z = 25; }},
        {"centre moved",
         [](SceneObject&, SceneObject& p) {
             // The object stays at z = 10 and only the box moves, to z = 0 in the world.
             p.GetComponent<BoxCollider>()->center = {0, 0, -10};
         }},
        {"sphere grown",
         [](SceneObject&, SceneObject& p) { p.GetComponent<SphereCollider>()->radius = 11; }},
        {"probe re-parented",
         [](SceneObject&, SceneObject& p) {
             SceneObject& back = p.engine().CreateObject("back");
             back.transform().SetPosition({0, 0, -15});
             // Passing false keeps the local position of 15, so the probe lands at -15 + 15 = 0.
             // Keeping the world position would leave it at 10, outside the gate.
             p.transform().SetParent(&back.transform(), false);
         }},
    };
    for (const Case& c : cases) {
        auto& gate = BoxAt("gate", {0, 0, 0}, {2, 2, 2}, true);
        Log(gate);
        auto& holder = Create("holder");
        holder.transform().SetPosition({0, 0, -5});
        auto& probe = Create("probe", &holder.transform());
        probe.transform().SetLocalPosition({0, 0, 15});
        // Wrapped in a string to compare the text and not the pointers. Only this case needs a
        // sphere, because its change reads the SphereCollider.
        if (std::string(c.what) == "sphere grown")
            probe.AddComponent<SphereCollider>().radius = 1;
        else
            probe.AddComponent<BoxCollider>();
        // Lets the physics take up the old shapes first; a change made before any step would not
        // test whether they are renewed.
        PhysicsSteps(2);
        EXPECT_TRUE(journal.empty()) << c.what;
        c.change(holder, probe);
        PhysicsSteps(1);
        // Only the gate carries a log, so the overlap shows as one line.
        EXPECT_EQ(journal, Journal{"gate.enter:probe"}) << c.what;
        engine.DestroyImmediate(probe);
        engine.DestroyImmediate(holder);
        engine.DestroyImmediate(gate);
        // Cleared after the objects are gone, since taking away an overlapping probe can itself
        // log an exit.
        journal.clear();
    }
}

TEST_F(PhysicsWorld, DisabledOrInactiveCollidersTakePartInNothing) {
    auto& zone = BoxAt("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& off = BoxAt("off", {0, 0, 0}, {1, 1, 1}, false);
    auto& asleep = BoxAt("asleep", {0.5f, 0, 0}, {1, 1, 1}, false);
    Log(zone);
    Log(off);
    off.GetComponent<Collider>()->SetEnabled(false);
    asleep.SetActive(false);
    auto& ghost =
        off.AddComponent<PhysicsBody>();  // a body does not bring a disabled collider back
    ghost.useGravity = false;
    PhysicsSteps(3);
    EXPECT_TRUE(journal.empty());
    // The ray runs down through the zone and the disabled box. The trigger is ignored by the
    // query, so any hit would have to come from a collider that is switched off.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 100, Physics::AllLayers,
                                  TriggerQuery::Ignore));

    off.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(journal.empty()) << "contacts wait for the next physics step";
    PhysicsSteps(1);
    // The other box is still inactive and must not appear, though it lies in the zone as well.
    EXPECT_EQ(journal, (Journal{"zone.enter:off", "off.enter:zone"}));
}

TEST_F(PhysicsWorld, BodyWithCollisionDetectionOffIsIgnoredByTriggers) {
    auto& zone = BoxAt("zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& coin = BoxAt("coin", {0, 0, 0}, {0.5f, 0.1f, 0.5f}, false);
    auto& body = coin.AddComponent<PhysicsBody>();
    body.isKinematic = true;
    Log(zone);
    PhysicsSteps(1);
    ASSERT_EQ(journal, (Journal{"zone.enter:coin"}));
    // Object, body and collider all stay enabled; this flag alone must end the overlap at the next
    // step. The coin has no log, so only the zone's side is written down.
    body.detectCollisions = false;
    PhysicsSteps(1);
    EXPECT_EQ(journal, (Journal{"zone.enter:coin", "zone.exit:coin"}));
}

// A receiver that takes objects away from inside contact callbacks.
struct Vanisher : Component {
    int enters = 0, exits = 0;
    std::string hide, destroy;  // names of the others to take away
    bool hideSelf = false;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        // Deactivation takes effect within the callback, whereas Destroy in the next line waits
        // for the end of the frame. The two therefore disturb the callbacks still to come in
        // different ways.
        if (other.object().name == hide) other.object().SetActive(false);
        if (other.object().name == destroy) engine().Destroy(other.object());
        if (hideSelf) object().SetActive(false);
    }
    void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(PhysicsWorld, CallbacksMayDeactivateAndDestroyWhatTheyTouch) {
    auto& player = BoxAt("player", {0, 0, 0}, {1, 1, 1}, false);
    player.AddComponent<PhysicsBody>().isKinematic = true;
    auto& playerSide = player.AddComponent<Vanisher>();
    // All three zones overlap both the player and the crate from the first step, so every enter is
    // due at once and the changes made by one callback fall among the others.
    std::vector<Vanisher*> zones;
    for (int i = 0; i < 3; ++i) {
        auto& z = BoxAt("zone" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}, {2, 2, 2},
                        true);
        zones.push_back(&z.AddComponent<Vanisher>());
    }
    zones[0]->hideSelf = true;
    zones[1]->hide = "player";  // takes the player away while zone2's enter is still queued
    auto& crate = BoxAt("crate", {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, false);
    crate.AddComponent<PhysicsBody>().isKinematic = true;
    zones[2]->destroy = "crate";
    Ref<SceneObject> crateRef(crate);

    // The first step delivers the enters and its frame ends with the crate destroyed; the second
    // shows that nothing is reported twice.
    PhysicsSteps(2);
    EXPECT_FALSE(crateRef);
    EXPECT_FALSE(player.activeSelf());
    // The zones that stayed had each enter matched by an exit, whoever left; zone0 left itself.
    EXPECT_EQ(zones[0]->enters, 1);
    // A zone that deactivates itself is the one leaving, so it gets no exit for the overlap it
    // gave up.
    EXPECT_EQ(zones[0]->exits, 0);
    for (Vanisher* z : {zones[1], zones[2]}) {
        EXPECT_EQ(z->enters, 2) << z->object().name
                                << ": the player (even after it vanished) and the crate";
        EXPECT_EQ(z->exits, 2) << z->object().name;
    }
    EXPECT_EQ(playerSide.enters, 2) << "zone0 and zone1; nothing once it is inactive";
    EXPECT_EQ(playerSide.exits, 0);
    // Whatever the callbacks took away, no pair may stay on record, or it would report an exit
    // later for objects that are gone.
    EXPECT_EQ(PhysicsSystem::Of(engine).triggerPairCount(), 0u);
}

// --- Bodies and contacts ---

TEST_F(PhysicsWorld, DroppedBodyComesToRestOnAFloorWithOneCollision) {
    struct Case {
        const char* name;
        bool sphere;
        float drop;  // height of the lowest point above the floor
        float push;  // initial sideways speed, taken away by friction
        float minImpact;
    };
    // A fall of 2 m ends at about 6.3 m/s, the root of 2 x 9.81 x 2, so an impact of at least 5 is
    // asked for. The sliding box starts only 5 mm up, where the sideways motion matters and the
    // landing does not.
    const Case cases[] = {
        {"box", false, 2, 0, 5}, {"sphere", true, 2, 0, 5}, {"sliding", false, 0.005f, 2, 0}};
    int index = 0;
    for (const Case& c : cases) {
        journal.clear();
        float x = 20.0f * static_cast<float>(index++);
        auto& floor = BoxAt("floor", {x, -0.5f, 0}, {10, 1, 10}, false);  // top at y = 0
        auto& floorLog = Log(floor);
        auto& coin = Create("coin");
        // The resting height of the centre: the sphere's radius, or half of the box's thickness of
        // 0.1.
        float halfHeight = c.sphere ? 0.25f : 0.05f;
        coin.transform().SetPosition({x, halfHeight + c.drop, 0});
        if (c.sphere)
            coin.AddComponent<SphereCollider>().radius = 0.25f;
        else
            coin.AddComponent<BoxCollider>().size = {0.4f, 0.1f, 0.4f};
        auto& body = coin.AddComponent<PhysicsBody>();
        body.velocity = {c.push, 0, 0};
        auto& coinLog = Log(coin);

        PhysicsSteps(150);
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(coin.transform().position().y, halfHeight, 0.01f);
        // One step of gravity adds 9.81 x 0.02, about 0.2 m/s, which a resting body may show
        // before the contact removes it.
        EXPECT_LT(body.velocity.magnitude(), 0.25f) << "only the last step's gravity remains";
        PhysicsSteps(50);
        EXPECT_NEAR(coin.transform().position().y, halfHeight, 0.01f) << "stays on top";
        if (c.push > 0) {
            // Friction 0.6 against gravity takes 2 m/s away over 0.34 m.
            EXPECT_NEAR(coin.transform().position().x - x, 0.34f, 0.05f);
        }

        // A body at rest keeps touching the floor for many steps, yet the whole run counts as one
        // collision, told once to each side.
        EXPECT_EQ(journal, (Journal{"floor.collision:coin", "coin.collision:floor"}));
        ASSERT_EQ(coinLog.collisions.size(), 1u);
        const Collision& hit = coinLog.collisions[0];
        EXPECT_EQ(hit.collider, floor.GetComponent<Collider>());
        // The floor has a collider but no PhysicsBody, so there is no body to hand over. The
        // floor's own record below does name the coin's body.
        EXPECT_EQ(hit.body, nullptr);
        // The normal points towards the side that receives the report: up for the coin here, down
        // for the floor below.
        EXPECT_EQ(hit.normal, Vector3::up());
        // Taken as the other side's velocity minus the receiver's, so a coin falling at -6 reads
        // about +6.
        EXPECT_GE(hit.relativeVelocity.y, c.minImpact) << "the floor comes up at the falling coin";
        // The coin moves up to about 0.13 m in one step at this speed, so the contact may be found
        // that far from the surface.
        EXPECT_NEAR(hit.point.y, 0.0f, 0.15f);
        ASSERT_EQ(floorLog.collisions.size(), 1u);
        EXPECT_EQ(floorLog.collisions[0].body, &body);
        EXPECT_EQ(floorLog.collisions[0].normal, Vector3::down());
        engine.DestroyImmediate(floor);
        engine.DestroyImmediate(coin);
    }
}

TEST_F(PhysicsWorld, BouncyBodyBouncesThenSettles) {
    auto& floor = BoxAt("floor", {0, -0.5f, 0}, {10, 1, 10}, false);
    // Both surfaces get the same bounciness as the ball below, so the bounce is 0.6 whether the
    // two are averaged or the larger one is taken.
    floor.GetComponent<Collider>()->bounciness = 0.6f;
    auto& ball = Create("ball");
    ball.transform().SetPosition({0, 3, 0});
    auto& shape = ball.AddComponent<SphereCollider>();
    shape.radius = 0.2f;
    shape.bounciness = 0.6f;
    ball.AddComponent<PhysicsBody>();
    auto& log = Log(ball);
    // Tracked only once a collision has been logged; otherwise the starting height of 3 would pass
    // the check by itself. The ball falls 2.8 m, and 0.6 squared times that is about 1 m, which
    // puts the centre near 1.2.
    float highestAfterTouch = 0;
    for (int i = 0; i < 400; ++i) {
        PhysicsSteps(1);
        if (!log.collisions.empty())
            highestAfterTouch = std::max(highestAfterTouch, ball.transform().position().y);
    }
    EXPECT_GT(highestAfterTouch, 1.0f) << "a 3 m drop at 0.6 comes back above 1 m";
    EXPECT_GE(log.collisions.size(), 2u) << "each landing after a flight is a new collision";
    EXPECT_NEAR(ball.transform().position().y, 0.2f, 0.01f);
}

TEST_F(PhysicsWorld, KinematicBodyIsNotMovedAndBecomesDynamicWhenReleased) {
    auto& limb = Create("limb");
    limb.AddComponent<BoxCollider>();
    auto& body = limb.AddComponent<PhysicsBody>();
    body.isKinematic = true;
    // Must be dropped and not saved up: the velocity after the release below is that of free fall
    // alone.
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    PhysicsSteps(10);
    EXPECT_EQ(limb.transform().position(), Vector3::zero());
    EXPECT_EQ(body.velocity, Vector3::zero());

    body.isKinematic = false;
    PhysicsSteps(10);
    // Ten steps of 0.02 s make 0.2 s of falling from rest.
    EXPECT_NEAR(body.velocity.y, -9.81f * 0.2f, 1e-4f);
    EXPECT_LT(limb.transform().position().y, -0.1f);
}

TEST_F(PhysicsWorld, ForcesAndTorquesChangeVelocitiesByMass) {
    struct Case {
        ForceMode mode;
        Vector3 expectedNow, expectedAfterStep;
    };
    // mass 2, push (0, 0, 10); Force and Acceleration act over the next 0.02 s step.
    const Case cases[] = {
        {ForceMode::Impulse, {0, 0, 5}, {0, 0, 5}},
        {ForceMode::VelocityChange, {0, 0, 10}, {0, 0, 10}},
        {ForceMode::Force, {0, 0, 0}, {0, 0, 0.1f}},
        {ForceMode::Acceleration, {0, 0, 0}, {0, 0, 0.2f}},
    };
    for (const Case& c : cases) {
        auto& o = Create("o");
        o.AddComponent<SphereCollider>().radius = 0.5f;  // inertia 0.4 * 2 * 0.25 = 0.2
        auto& body = o.AddComponent<PhysicsBody>();
        body.mass = 2;
        body.useGravity = false;
        body.angularDrag = 0;
        body.AddForce({0, 0, 10}, c.mode);
        body.AddTorque({0, 0.1f, 0}, c.mode);
        EXPECT_EQ(body.velocity, c.expectedNow) << static_cast<int>(c.mode);
        PhysicsSteps(1);
        EXPECT_EQ(body.velocity, c.expectedAfterStep) << static_cast<int>(c.mode);
        // The same rules with a torque of 0.1 and an inertia of 0.2: 0.1 / 0.2 = 0.5 for an
        // impulse and 0.1 for a velocity change, then both times 0.02 for the modes that act over
        // a step.
        float spin = c.mode == ForceMode::Impulse          ? 0.5f
                     : c.mode == ForceMode::VelocityChange ? 0.1f
                     : c.mode == ForceMode::Force          ? 0.01f
                                                           : 0.002f;
        EXPECT_NEAR(body.angularVelocity.y, spin, 1e-5f) << static_cast<int>(c.mode);
        PhysicsSteps(1);
        EXPECT_EQ(body.velocity, c.expectedAfterStep) << "a force lasts one step";
        engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsWorld, TorqueUsesTheInertiaAboutTheBodysOwnAxesAndSpinTurnsTheObject) {
    auto& bar = Create("bar");
    bar.transform().SetRotation(
        Quaternion::AngleAxis(90, Vector3::forward()));  // its x along world y
    bar.AddComponent<BoxCollider>().size = {2, 1, 1};
    auto& body = bar.AddComponent<PhysicsBody>();
    body.mass = 12;  // moments (1 * (1 + 1), 1 * (4 + 1), 1 * (4 + 1)) = (2, 5, 5)
    body.useGravity = false;
    body.angularDrag = 0;
    EXPECT_EQ(body.inertiaTensor(), (Vector3{2, 5, 5}));

    body.AddTorque({0, 10, 0}, ForceMode::Impulse);  // about its long axis
    // World y is the bar's own x axis, whose moment is 2, so 10 / 2 = 5. Using the moments without
    // turning them along with the bar would give 10 / 5 = 2.
    EXPECT_EQ(body.angularVelocity, (Vector3{0, 5, 0}));
    // Reset so that the second impulse is measured alone and not added to the first.
    body.angularVelocity = Vector3::zero();
    body.AddTorque({10, 0, 0}, ForceMode::Impulse);  // across it
    // World x lies across the bar, where the moment is 5, so 10 / 5 = 2.
    EXPECT_EQ(body.angularVelocity, (Vector3{2, 0, 0}));

    body.angularVelocity = {0, 5, 0};
    Quaternion before = bar.transform().rotation();
    PhysicsSteps(1);
    // One step at 5 radians per second turns the bar by 0.1 radian, about 5.7 degrees. The turn is
    // multiplied from the left because the spin is about a world axis.
    Quaternion expected = Quaternion::AngleAxis(5 * kStep * Mathf::Rad2Deg, Vector3::up()) * before;
    EXPECT_EQ(bar.transform().rotation(), expected);
}

// --- Ray casts ---

TEST_F(PhysicsWorld, RaycastHitsTheNearestAndHonoursTriggersAndLayers) {
    auto& floor = BoxAt("floor", {0, -0.5f, 0}, {10, 1, 10}, false);
    auto& mist = BoxAt("mist", {0, 1, 0}, {10, 1, 10}, true);    // a trigger volume above the floor
    auto& roof = BoxAt("roof", {0, 10, 0}, {10, 1, 10}, false);  // behind the ray's origin
    roof.layer = 0;
    floor.layer = 3;
    mist.layer = 5;
    const Vector3 origin{1, 5, 1};

    struct Case {
        uint32_t mask;
        TriggerQuery triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // The ray starts at y = 5. The mist's top is at 1.5, 3.5 away, and the floor's top is at 0, 5
    // away. The last mask lets through only the roof on layer 0, which lies behind the start and
    // so gives no hit.
    const Case cases[] = {
        {Physics::AllLayers, TriggerQuery::Collide, "mist", 3.5f},
        {Physics::AllLayers, TriggerQuery::Ignore, "floor", 5.0f},
        {~Physics::LayerBit(5), TriggerQuery::Collide, "floor", 5.0f},
        {Physics::LayerBit(0), TriggerQuery::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose: distances must still come out in world units, not
        // in multiples of the vector.
        auto hit = Physics::Raycast(origin, {0, -2, 0}, 100, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit->object().name, c.expected);
        EXPECT_FLOAT_EQ(hit->distance, c.distance);
        EXPECT_EQ(hit->point, (origin + Vector3{0, -c.distance, 0}));
        EXPECT_EQ(hit->normal, Vector3::up());
    }
    EXPECT_FALSE(
        Physics::Raycast(origin, Vector3::down(), 4.9f, Physics::AllLayers, TriggerQuery::Ignore))
        << "the floor is beyond reach";

    // Called without a mask or trigger setting, it includes the trigger volume, and the hits come
    // nearest first.
    auto all = Physics::RaycastAll(origin, Vector3::down());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object().name, "mist");
    EXPECT_EQ(all[1].object().name, "floor");
}

TEST_F(PhysicsWorld, RaycastIsExactOnTurnedBoxesAndScaledSpheres) {
    auto& diamond = BoxAt("diamond", {0, 0, 0}, {1, 1, 1}, false);
    diamond.transform().SetRotation(Quaternion::AngleAxis(45, Vector3::forward()));
    auto& ball = Create("ball");
    ball.transform().SetPosition({5, 0, 0});
    ball.transform().SetLocalScale({2, 1, 1});  // the largest axis scales the radius
    ball.AddComponent<SphereCollider>().radius = 0.5f;

    // The diamond's upper right face is the line x + y = sqrt(2) / 2.
    auto onDiamond = Physics::Raycast({0.2f, 5, 0}, Vector3::down());
    ASSERT_TRUE(onDiamond);
    EXPECT_NEAR(onDiamond->distance, 5 - (std::sqrt(0.5f) - 0.2f), 1e-4f);
    EXPECT_EQ(onDiamond->normal, (Vector3{std::sqrt(0.5f), std::sqrt(0.5f), 0}));

    // The radius in the world is 0.5 x 2 = 1. A ray 0.6 beside the centre meets the sphere at
    // height 0.8, the root of 1 - 0.36, so the distance is 5 - 0.8 = 4.2 and the normal is (0.6,
    // 0.8).
    auto onBall = Physics::Raycast({5.6f, 5, 0}, Vector3::down());
    ASSERT_TRUE(onBall);
    EXPECT_NEAR(onBall->distance, 4.2f, 1e-4f);
    EXPECT_EQ(onBall->normal, (Vector3{0.6f, 0.8f, 0}));

    // The diamond's tip is at x = 0.707, so 0.75 just misses it.
    EXPECT_FALSE(Physics::Raycast({0.75f, 5, 0}, Vector3::down()))
        << "passes beside the diamond's tip";
    // A collider that contains the start is not hit. The ball's near side is at x = 5 - 1 = 4,
    // past the reach of 3.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), 3.5f))
        << "from inside; the ball is beyond reach";
    // A zero direction cannot be normalised and has to count as no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero()));
    auto fromInside = Physics::Raycast({0, 0, 0}, Vector3::right());
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->object().name, "ball");
}

// --- Geometry ---

// The quick overlap test behind triggers and the full contact behind solids must agree, on turned
// boxes and spheres of every size, away from the exact touching point.
TEST(PhysicsGeometry, OverlapAgreesWithContactDepth) {
    // A fixed start value makes a failing pair number turn up again on the next run of the same
    // build.
    uint32_t state = 12345;
    auto next = [&](float lo, float hi) {
        // The unsigned arithmetic wraps by definition. The upper 24 bits fit a float exactly, so
        // the fraction below runs from 0 up to just under 1.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    auto shape = [&] {
        // Sizes are drawn for both kinds, whichever one the shape turns out to be.
        ColliderShape s;
        s.kind = next(0, 1) < 0.7f ? ColliderShape::Kind::Box : ColliderShape::Kind::Sphere;
        s.center = {next(-1, 1), next(-1, 1), next(-1, 1)};
        s.rotation = Quaternion::Euler(next(0, 360), next(0, 360), next(0, 360));
        s.halfExtents = {next(0.05f, 1), next(0.05f, 1), next(0.05f, 1)};
        s.radius = next(0.05f, 1);
        return s;
    };
    int overlapping = 0, checked = 0;
    for (int i = 0; i < 2000; ++i) {
        ColliderShape a = shape(), b = shape();
        auto contact = geometry::Contact(a, b, 0.5f);
        if (contact && std::fabs(contact->depth) < 1e-3f) continue;  // too close to call
        // Contact can also answer for a pair that is not overlapping, with a depth of zero or
        // less, so having a contact is not enough to count as overlap.
        bool deep = contact && contact->depth > 0;
        ASSERT_EQ(geometry::Overlap(a, b), deep) << "pair " << i;
        ASSERT_EQ(geometry::Overlap(b, a), deep) << "pair " << i << " swapped";
        if (deep) {
            // Moving `a` out along the normal by the depth separates the pair.
            ColliderShape moved = a;
            // Goes 0.001 beyond the depth so that the pair ends clearly apart and not at the
            // touching point. This tests that the normal points from b towards a and that the
            // depth is large enough.
            moved.center += contact->normal * (contact->depth + 1e-3f);
            EXPECT_FALSE(geometry::Overlap(moved, b)) << "pair " << i;
        }
        overlapping += deep;
        ++checked;
    }
    // Guards the loop itself: if nearly all pairs were apart, or nearly all overlapping, the
    // agreement would say little.
    EXPECT_GT(overlapping, checked / 5) << "the sample covers both outcomes";
    EXPECT_GT(checked - overlapping, checked / 5);
}

TEST_F(PhysicsWorld, DragSlowsLinearAndAngularVelocityEachStep) {
    struct Case {
        float drag, angularDrag;
    };
    // The first two cases set one drag and leave the other at zero, so a mix-up between linear and
    // angular drag would show.
    for (const Case c : {Case{2, 0}, Case{0, 5}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.drag) + " / " + std::to_string(c.angularDrag));
        auto& o = Create("o");
        o.AddComponent<SphereCollider>().radius = 0.5f;
        auto& body = o.AddComponent<PhysicsBody>();
        body.useGravity = false;
        body.drag = c.drag;
        body.angularDrag = c.angularDrag;
        body.velocity = {10, 0, 0};
        body.angularVelocity = {0, 2, 0};
        PhysicsSteps(2);
        // Each 0.02 s step divides by 1 + drag x 0.02.
        const float linear = 1.0f + c.drag * kStep, angular = 1.0f + c.angularDrag * kStep;
        EXPECT_NEAR(body.velocity.x, 10.0f / (linear * linear), 1e-4f);
        EXPECT_NEAR(body.angularVelocity.y, 2.0f / (angular * angular), 1e-5f);
        engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsWorld, ContactsReachEveryEnabledComponentOfTheObject) {
    auto& gate = BoxAt("gate", {0, 0, 0}, {2, 2, 2}, true);
    // The disabled log comes first on the object, so delivery has to skip it and still go on to
    // the second one. Both would write the same text, so a second identical line would give the
    // disabled one away.
    Log(gate).SetEnabled(false);
    Log(gate);
    auto& runner = BoxAt("runner", {0, 0, -5}, {1, 1, 1}, false);
    runner.AddComponent<PhysicsBody>().isKinematic = true;
    // One step apart first, so that the enter comes from the move that follows.
    PhysicsSteps(1);
    runner.transform().SetPosition({0, 0, 0});
    PhysicsSteps(1);
    EXPECT_EQ(journal, (Journal{"gate.enter:runner"})) << "the disabled log hears nothing";
}
