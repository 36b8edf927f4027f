// The ragdoll's switch between animated and physics-driven limbs, the pose the limbs come back
// to, and the parts it finds among the character's children.
#include "game/run/Ragdoll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsFixture.h"

using game::Ragdoll;
using game::RagdollPart;
using testing_support::JointGap;
using testing_support::PhysicsTest;

namespace {
// Each test starts with a ground and a character at z = 3 that carries an animator and a ragdoll
// without parts. BuildBody adds the limbs where a test needs them, so the empty ragdoll can be
// tested too. The tests then switch the ragdoll on and off, or let it search the children itself,
// and check bodies, colliders, joints and animator against that state.
class RagdollTest : public PhysicsTest {
protected:
    engine::SceneObject* character = nullptr;
    engine::Animator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;

    void SetUp() override {
        Ground(20);
        character = &Create("Character");
        character->transform().SetPosition({0, 0, 3});
        animator = &character->AddComponent<engine::Animator>();
        ragdoll = &character->AddComponent<Ragdoll>();
        ragdoll->animator = animator;
    }

    // A limb as the game authors one: a kinematic body, its collider off until the ragdoll
    // comes on, joined to `to` at its top when given.
    RagdollPart Limb(const std::string& name, engine::Vector3 at, engine::Vector3 size,
                     engine::PhysicsBody* to) {
        engine::SceneObject& o = Create(name, &character->transform());
        o.transform().SetLocalPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.SetEnabled(false);
        auto& body = o.AddComponent<engine::PhysicsBody>();
        body.isKinematic = true;
        if (to) {
            // The anchor is in the limb's own space, so half the height puts it at the top. A leg
            // 0.9 tall centred at y 0.45 gets 0.45, which is y 0.9 on the character, exactly the
            // torso's underside (1.3 - 0.4).
            auto& joint = o.AddComponent<engine::BallJoint>();
            joint.connectedBody = to;
            joint.anchor = {0, size.y * 0.5f, 0};
        }
        return {&body, &box};
    }
    // Torso, head on it, and two legs under it.
    void BuildBody() {
        // The torso comes first because the other limbs need its body to join to, and because
        // Root() is expected to be the first part.
        RagdollPart torso = Limb("Torso", {0, 1.3f, 0}, {0.6f, 0.8f, 0.4f}, nullptr);
        // A braced list is evaluated left to right, so the limbs are also created in this order,
        // which the hierarchy order test relies on.
        ragdoll->parts = {
            torso, Limb("Head", {0, 1.95f, 0}, {0.4f, 0.4f, 0.4f}, torso.body.get()),
            Limb("LegLeft", {-0.15f, 0.45f, 0}, {0.2f, 0.9f, 0.2f}, torso.body.get()),
            Limb("LegRight", {0.15f, 0.45f, 0}, {0.2f, 0.9f, 0.2f}, torso.body.get())};
        // The head's joint sits at its bottom.
        ragdoll->parts[1].body->GetComponent<engine::BallJoint>()->anchor = {0, -0.2f, 0};
    }
};
}  // namespace

TEST_F(RagdollTest, WithoutPartsItReadsOffHasNoRootAndOnlySwitchesTheAnimator) {
    EXPECT_FALSE(ragdoll->IsEnabled());
    EXPECT_EQ(ragdoll->Root(), nullptr);
    EXPECT_TRUE(ragdoll->Bodies().empty());
    ragdoll->Enable();
    EXPECT_FALSE(animator->enabled());
    // Still off after Enable, although the animator has switched: the state is read from the
    // parts, and there are none.
    EXPECT_FALSE(ragdoll->IsEnabled());
    ragdoll->Disable();
    EXPECT_TRUE(animator->enabled());
}

TEST_F(RagdollTest, EnabledLimbsFallTogetherOntoTheGroundAndDisablingPutsThemBack) {
    BuildBody();
    std::vector<engine::Vector3> authored;
    for (const RagdollPart& p : ragdoll->parts)
        authored.push_back(p.body->transform().localPosition());
    // The animation had moved a limb before the fall: that is the pose to come back to.
    ragdoll->parts[2].body->transform().SetLocalRotation(engine::Quaternion::Euler(20, 0, 0));
    // Read back from the transform rather than kept as Euler angles, so that the exact comparison
    // after Disable is not upset by rounding.
    const engine::Quaternion animated = ragdoll->parts[2].body->transform().localRotation();

    ragdoll->Enable();
    EXPECT_TRUE(ragdoll->IsEnabled());
    EXPECT_FALSE(animator->enabled());
    for (const RagdollPart& p : ragdoll->parts) {
        EXPECT_FALSE(p.body->isKinematic);
        EXPECT_TRUE(p.collider->enabled());
    }
    // Set after Enable, when the torso is no longer kinematic and can carry the velocity into the
    // simulation.
    ragdoll->Root()->velocity = {0, 0, -3};  // knocked back
    PhysicsSteps(300);
    const engine::Vector3 rest = ragdoll->parts[1].body->transform().position();
    // The head starts centred at y 1.95, so it must have dropped by more than 0.95.
    EXPECT_LT(rest.y, 1.0f) << "the head has come down";
    for (const RagdollPart& p : ragdoll->parts) {
        // Allows a limb to sink up to 0.05 below y 0, the height at which the feet started.
        EXPECT_GT(p.collider->bounds().min.y, -0.05f)
            << p.body->object().name << " lies on the ground";
        EXPECT_LT(p.body->velocity.magnitude(), 0.5f) << p.body->object().name << " has settled";
    }
    // Starts at 1 because the torso, part 0, has no joint to dereference.
    for (size_t i = 1; i < ragdoll->parts.size(); ++i) {
        const auto& joint = *ragdoll->parts[i].body->GetComponent<engine::BallJoint>();
        EXPECT_LT(JointGap(joint), 0.05f) << "limb " << i << " still joined";
    }

    ragdoll->Disable();
    EXPECT_FALSE(ragdoll->IsEnabled());
    EXPECT_TRUE(animator->enabled());
    for (size_t i = 0; i < ragdoll->parts.size(); ++i) {
        const RagdollPart& p = ragdoll->parts[i];
        EXPECT_TRUE(p.body->isKinematic);
        EXPECT_FALSE(p.collider->enabled());
        EXPECT_EQ(p.body->velocity, engine::Vector3::zero());
        // Compared exactly: the stored pose is put back, not approached over several frames.
        EXPECT_EQ(p.body->transform().localPosition(), authored[i]);
    }
    EXPECT_EQ(ragdoll->parts[2].body->transform().localRotation(), animated);
    // A body left dynamic would fall during these steps, so an unchanged torso position shows that
    // physics no longer drives it.
    PhysicsSteps(20);
    EXPECT_EQ(ragdoll->parts[0].body->transform().localPosition(), authored[0])
        << "kinematic again";
}

TEST_F(RagdollTest, FindBodiesPairsEachBodyWithItsCollidersObjectInHierarchyOrder) {
    BuildBody();
    ragdoll->layer = 9;
    engine::SceneObject& bare = Create("BodyWithoutCollider", &character->transform());
    bare.AddComponent<engine::PhysicsBody>();
    engine::SceneObject& hidden = Create("HiddenLimb", &character->transform());
    // This limb has both collider and body, so being inactive is all that can keep it out of the
    // result.
    hidden.AddComponent<engine::BoxCollider>();
    hidden.AddComponent<engine::PhysicsBody>();
    hidden.SetActive(false);
    // Emptied so that everything checked below comes from the search, not from BuildBody.
    ragdoll->parts.clear();

    ragdoll->FindBodies();
    std::vector<std::string> names;
    for (engine::PhysicsBody* b : ragdoll->Bodies()) {
        names.push_back(b->object().name);
        EXPECT_EQ(b->object().layer, 9);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Torso", "Head", "LegLeft", "LegRight"}));
    EXPECT_EQ(ragdoll->Root()->object().name, "Torso");
    EXPECT_EQ(ragdoll->parts[1].collider.get(),
              ragdoll->parts[1].body->GetComponent<engine::Collider>());
    // A body passed over for lack of a collider keeps its default layer as well.
    EXPECT_EQ(bare.layer, 0);
}
