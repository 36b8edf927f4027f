/*
 * Steps small scenes of boxes joined by ball joints and checks that the joints hold, limit and
 * wait as they should. Box and Join build the scene, PhysicsSteps advances it one fixed step at a
 * time, and JointGap and AxisAngle measure it. Tests of swinging bodies measure after every step
 * and keep the worst value, since a joint that parts briefly and closes again would look sound at
 * the end. Tests that loop over cases destroy their bodies at the end of each round, so no case
 * collides with leftovers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;
using testing_support::JointGap;
using testing_support::PhysicsTest;

namespace {
class Joints : public PhysicsTest {
protected:
    // A dynamic box of `size` at `position`.
    PhysicsBody& Box(const std::string& name, Vector3 position, Vector3 size = {0.2f, 1, 0.2f}) {
        SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o.AddComponent<PhysicsBody>();
    }
    // Joins `body`'s local point `anchor` to wherever it is now on `to` (the world when null).
    BallJoint& Join(PhysicsBody& body, PhysicsBody* to, Vector3 anchor) {
        // Only the body's own anchor is set. The matching point on the other side is left for the
        // joint to work out from where the bodies are, as the chain test checks by reading
        // connectedAnchor.
        auto& joint = body.object().AddComponent<BallJoint>();
        joint.connectedBody = to;
        joint.anchor = anchor;
        return joint;
    }
    // Angle in degrees between the joint's two axes in world space, which is what the cone limit
    // restrains. Without a connected body the connected axis is taken as a world direction
    // already.
    static float AxisAngle(const BallJoint& j) {
        const Vector3 a = j.body()->transform().rotation() * j.axis;
        const Vector3 b = j.connectedBody
                              ? j.connectedBody->transform().rotation() * j.connectedAxis
                              : j.connectedAxis;
        return Vector3::Angle(a, b);
    }
};
}  // namespace

TEST_F(Joints, ChainHangingFromTheWorldSwingsAndStaysJoined) {
    // Four links of 1 m, hanging from y = 5 and started swinging sideways.
    std::vector<BallJoint*> joints;
    // Null for the first link, which therefore hangs from the world; each later link hangs from
    // the one before.
    PhysicsBody* above = nullptr;
    for (int i = 0; i < 4; ++i) {
        // The centres lie at y = 4.5, 3.5, 2.5 and 1.5, so the anchor half a metre up puts each
        // link's top exactly on the bottom of the link above.
        auto& link = Box("link" + std::to_string(i), {0, 4.5f - static_cast<float>(i), 0});
        joints.push_back(&Join(link, above, {0, 0.5f, 0}));
        above = &link;
    }
    // After the loop `above` is the lowest link, so the push is given to the free end.
    above->velocity = {6, 0, 0};
    float widest = 0, worstGap = 0;
    for (int i = 0; i < 400; ++i) {
        PhysicsSteps(1);
        widest = std::max(widest, std::fabs(above->transform().position().x));
        for (const BallJoint* j : joints) worstGap = std::max(worstGap, JointGap(*j));
    }
    EXPECT_GT(widest, 0.5f) << "the end of the chain swings";
    EXPECT_LT(worstGap, 0.05f) << "no link comes away";
    // The first link's centre at 4.5 plus its anchor of 0.5 gives 5, stored as a world point
    // because there is no connected body.
    EXPECT_NEAR(joints[0]->connectedAnchor.y, 5.0f, 1e-4f) << "the pivot is where the top was";
    const Vector3 top = joints[0]->body()->transform().TransformPoint({0, 0.5f, 0});
    EXPECT_NEAR((top - Vector3{0, 5, 0}).magnitude(), 0.0f, 0.02f);
    EXPECT_LT(above->transform().position().y, 5.0f) << "the end hangs below the pivot";
}

TEST_F(Joints, JoinedBodiesFallOntoTheGroundAndRestOnItStillJoined) {
    struct Case {
        const char* name;
        Vector3 spin;  // of the upper body as it starts to fall
    };
    for (const Case& c : {Case{"upright", {}}, Case{"tumbling", {0, 0, 4}}}) {
        SCOPED_TRACE(c.name);
        SceneObject& ground = Ground(40);
        // The boxes span y = 1 to 2 and 2 to 3, so they meet at the joint at y = 2 and the pair
        // falls 1 m before it lands.
        PhysicsBody& lower = Box("lower", {0, 1.5f, 0}, {0.4f, 1, 0.4f});
        PhysicsBody& upper = Box("upper", {0, 2.5f, 0}, {0.4f, 1, 0.4f});
        BallJoint& joint = Join(upper, &lower, {0, -0.5f, 0});
        upper.angularVelocity = c.spin;
        PhysicsSteps(400);
        for (PhysicsBody* b : {&lower, &upper}) {
            // World bounds are used because a tumbled box may rest on its side, where the height
            // of its centre would say little.
            const Bounds box = b->GetComponent<Collider>()->bounds();
            EXPECT_GT(box.min.y, -0.05f) << b->object().name << " lies on the ground, not in it";
            EXPECT_LT(b->velocity.magnitude(), 0.3f) << b->object().name << " has come to rest";
        }
        EXPECT_LT(JointGap(joint), 0.05f);
        engine.DestroyImmediate(ground);
        engine.DestroyImmediate(lower.object());
        engine.DestroyImmediate(upper.object());
    }
}

TEST_F(Joints, ConeLimitHoldsTheAxesWithinItsAngle) {
    struct Case {
        bool useConeLimit;
        float limit;
        float expectAtMost;  // degrees, after the kick
        float expectAtLeast;
    };
    // With a limit of 30 the swing must get close to it, at least 25, and may overshoot by 2
    // degrees at most. The last row turns the limit off and needs more than 45, which proves the
    // kick is strong enough to have broken through 30.
    const Case cases[] = {{true, 30, 32, 25}, {true, 0, 2, 0}, {false, 30, 180, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.useConeLimit << " " << c.limit);
        // A rod hanging from a fixed anchor body, kicked hard sideways; gravity off so only the
        // kick moves it.
        PhysicsBody& anchorBody = Box("anchor", {0, 5, 0});
        // Kinematic, so the rod's kick cannot drag its support along.
        anchorBody.isKinematic = true;
        PhysicsBody& rod = Box("rod", {0, 4, 0});
        rod.useGravity = false;
        // The anchor is the rod's top at y = 4.5, which is also the bottom of the anchor body.
        BallJoint& joint = Join(rod, &anchorBody, {0, 0.5f, 0});
        joint.useConeLimit = c.useConeLimit;
        joint.coneLimit = c.limit;
        rod.angularVelocity = {0, 0, 8};
        float widest = 0;
        for (int i = 0; i < 150; ++i) {
            PhysicsSteps(1);
            widest = std::max(widest, AxisAngle(joint));
        }
        EXPECT_LE(widest, c.expectAtMost);
        EXPECT_GE(widest, c.expectAtLeast);
        EXPECT_LT(JointGap(joint), 0.05f);
        engine.DestroyImmediate(anchorBody.object());
        engine.DestroyImmediate(rod.object());
    }
}

TEST_F(Joints, DisabledJointOrKinematicPairDoesNothing) {
    // Serves as the yardstick: it has no joint, the same size and the same height, so the held
    // body must match it exactly, without a tolerance.
    PhysicsBody& free = Box("free", {0, 10, 0});
    PhysicsBody& held = Box("held", {3, 10, 0});
    BallJoint& joint = Join(held, nullptr, {0, 0.5f, 0});
    joint.SetEnabled(false);
    PhysicsSteps(25);
    EXPECT_EQ(held.transform().position().y, free.transform().position().y)
        << "a disabled joint lets its body fall as if it had none";
    EXPECT_EQ(held.velocity, free.velocity);

    // Two kinematic bodies: the joint waits, and takes its anchors when one is let go.
    PhysicsBody& a = Box("a", {10, 2, 0});
    PhysicsBody& b = Box("b", {10, 1, 0});
    a.isKinematic = b.isKinematic = true;
    BallJoint& ab = Join(b, &a, {0, 0.5f, 0});
    PhysicsSteps(5);
    // The top of b is now at y = 1 while the bottom of a is at 1.5. Anchors taken before the move
    // would pull b up again once it is released.
    b.transform().SetPosition({10, 0.5f, 0});  // moved by hand (an animation) while waiting
    PhysicsSteps(5);
    EXPECT_EQ(b.transform().position(), (Vector3{10, 0.5f, 0}));
    b.isKinematic = false;
    // With gravity off, any movement after the release could only come from the joint.
    b.useGravity = false;
    PhysicsSteps(5);
    EXPECT_VEC_NEAR(b.transform().position(), (Vector3{10, 0.5f, 0}), 1e-3f)
        << "the anchors are taken where the bodies were when the joint came to life";
    EXPECT_LT(JointGap(ab), 1e-3f);
}

TEST_F(Joints, DynamicBodiesCollideUnlessJoinedOrCarried) {
    struct Case {
        const char* name;
        bool joined;
        bool expectApart;
    };
    for (const Case& c : {Case{"free", false, true}, Case{"joined", true, false}}) {
        SCOPED_TRACE(c.name);
        // Two cubes meeting head on, gravity off.
        PhysicsBody& left = Box("left", {-1, 0, 0}, {1, 1, 1});
        PhysicsBody& right = Box("right", {1, 0, 0}, {1, 1, 1});
        for (PhysicsBody* b : {&left, &right}) b->useGravity = false;
        left.velocity = {2, 0, 0};
        right.velocity = {-2, 0, 0};
        if (c.joined) {
            // Centre to centre: the joint draws them together, and no contact holds them off.
            BallJoint& j = Join(right, &left, {0, 0, 0});
            // Taken automatically, the connected anchor would be the right cube's present centre,
            // 2 m from the left one's, and the joint would hold the cubes at that distance.
            j.autoConfigureConnectedAnchor = false;
        }
        PhysicsSteps(50);
        const float apart = right.transform().position().x - left.transform().position().x;
        if (c.expectApart)
            EXPECT_GE(apart, 0.99f) << "the cubes stop at each other's faces";
        else
            EXPECT_LT(apart, 0.5f) << "joined bodies pass into each other";
        engine.DestroyImmediate(left.object());
        engine.DestroyImmediate(right.object());
    }

    // A limb lying inside the box of the kinematic body that carries it is not pushed out.
    SceneObject& carrier = Create("carrier");
    carrier.AddComponent<BoxCollider>().size = {2, 2, 2};
    carrier.AddComponent<PhysicsBody>().isKinematic = true;
    // As a child of the carrier the limb starts at its centre, fully inside the larger box. Exact
    // zero is expected afterwards, since even a small push from a contact would show.
    SceneObject& limb = Create("limb", &carrier.transform());
    limb.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    limb.AddComponent<PhysicsBody>().useGravity = false;
    PhysicsSteps(10);
    EXPECT_EQ(limb.transform().position(), Vector3::zero());
}
