// The static helpers: remapping, layer bits, facing tests, a body's local velocity, the nearest
// ray hit, bounds of renderers, list picks and sorts, hierarchy walks and scene searches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/utils/ColorExtensions.h"
#include "game/utils/LayerMaskExtensions.h"
#include "game/utils/ListExtensions.h"
#include "game/utils/MathExtensions.h"
#include "game/utils/PhysicsExtensions.h"
#include "game/utils/RendererExtensions.h"
#include "game/utils/SceneExtensions.h"
#include "game/utils/TransformExtensions.h"
#include "game/utils/VectorExtensions.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::TransformExtensions;
using testing_support::EngineTest;

TEST(MathExtensions, RemapClampsIntoTheNewRange) {
    struct Case {
        float input, oldLow, oldHigh, newLow, newHigh, expected;
    };
    // 15 is halfway from 10 to 20 and gives 50. 25 would be 1.5 of the way and is held at 100. 12
    // is 0.2 of the way, so -1 + 0.2 * 2 = -0.6. An old range of no width (10 to 10) gives the new
    // low end instead of dividing by zero, and a new range may run downwards, as 100 to 0 does.
    const Case cases[] = {
        {15, 10, 20, 0, 100, 50}, {25, 10, 20, 0, 100, 100}, {5, 10, 10, 0, 100, 0},
        {0, 10, 20, 0, 100, 0},   {15, 10, 20, 100, 0, 50},  {12, 10, 20, -1, 1, -0.6f},
        {30, 10, 20, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " in [" << c.oldLow << ", " << c.oldHigh
                                        << "] -> [" << c.newLow << ", " << c.newHigh << "]");
        EXPECT_NEAR(game::MathExtensions::Remap(c.input, c.oldLow, c.oldHigh, c.newLow, c.newHigh),
                    c.expected, 1e-5f);
    }
}

TEST(LayerMaskExtensions, HasLayerReadsTheLayersBitModulo32) {
    // Bits 1 and 3 are set. Layer 33 wraps to bit 1 and is found, 34 wraps to bit 2 and is not.
    constexpr uint32_t mask = 0b1010;
    EXPECT_FALSE(game::LayerMaskExtensions::HasLayer(mask, 0));
    EXPECT_TRUE(game::LayerMaskExtensions::HasLayer(mask, 1));
    EXPECT_FALSE(game::LayerMaskExtensions::HasLayer(mask, 2));
    EXPECT_TRUE(game::LayerMaskExtensions::HasLayer(mask, 3));
    EXPECT_TRUE(game::LayerMaskExtensions::HasLayer(mask, 33)) << "33 is layer 1";
    EXPECT_FALSE(game::LayerMaskExtensions::HasLayer(mask, 34));
    // The top bit is the sign bit of a signed 32-bit value, so a test for "greater than zero" on
    // such a value would miss it.
    EXPECT_TRUE(game::LayerMaskExtensions::HasLayer(0x80000000u, 31));
}

TEST(ColorExtensions, WithAlphaKeepsTheColour) {
    const engine::Color c = game::ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.25f);
    EXPECT_FLOAT_EQ(c.r, 0.1f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST(VectorExtensions, TurnsAboutTheWorldAxesAndDrawsInsideTheBox) {
    // Fixes the sense of the turns: 90 degrees about y takes +z to +x, and 90 degrees about z
    // takes +x to +y.
    EXPECT_VEC_NEAR(game::VectorExtensions::RotateAroundY({0, 0, 1}, 90), Vector3(1, 0, 0), 1e-5f);
    EXPECT_VEC_NEAR(game::VectorExtensions::RotateAroundZ({1, 0, 0}, 90), Vector3(0, 1, 0), 1e-5f);
    // A fixed seed makes the 50 draws the same on each run.
    engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        // Each axis has its own range; on z both ends are 5, so the result must be exactly 5.
        const Vector3 v = game::VectorExtensions::RandomTo({-1, 2, 5}, {1, 3, 5});
        EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 2 && v.y <= 3 && v.z == 5)
            << v.x << ", " << v.y << ", " << v.z;
    }
}

// For the helpers that need scene objects and components; the plain tests above work on values
// alone.
class ExtensionsTest : public EngineTest {};

TEST_F(ExtensionsTest, IsInFrontMeasuresTheAngleFromTheForwardAxis) {
    engine::SceneObject& viewer = Create("Viewer");
    // Turned and moved so the direction to a target dead ahead is computed, not given.
    viewer.transform().SetPosition({3.1f, 0.7f, -2.3f});
    viewer.transform().SetRotation(Quaternion::Euler(0, 37, 0));
    const engine::Transform& t = viewer.transform();
    const Vector3 origin = t.position();
    const Vector3 forward = t.forward();
    const Vector3 right = t.right();
    struct Case {
        const char* name;
        Vector3 target;
        // Measured from the forward axis to one side, so it is half the width of the cone: a
        // target at 45 degrees passes at 45.001 and fails at 40.
        float angleCheck;
        bool expected;
    };
    // Forward plus right points 45 degrees off the axis, and the extra 0.001 in some limits leaves
    // room for rounding. 0.01 ahead and 50 aside is about 89.99 degrees, just inside 90; 0.01
    // behind is about 90.01, just outside. At the viewer's own position there is no direction to
    // measure, so the answer is false even at 180.
    const Case cases[] = {
        {"dead ahead, the narrowest check", origin + forward * 7.3f, 0.1f, true},
        {"dead ahead", origin + forward * 1000, 10, true},
        {"45 degrees, checked at 45", origin + (forward + right) * 2, 45.001f, true},
        {"45 degrees, checked at 40", origin + (forward + right) * 2, 40, false},
        {"forward half-space at 90", origin + forward * 0.01f + right * 50, 90, true},
        {"square to the side at 90", origin + right * 5, 90.001f, true},
        {"behind at 90", origin - forward * 0.01f + right * 50, 90, false},
        {"own position", origin, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TransformExtensions::IsInFront(t, c.target, c.angleCheck), c.expected);
    }
}

TEST_F(ExtensionsTest, IsInFrontDeadAheadHoldsForEveryHeading) {
    // A dot product rounded past 1 would make the angle NaN and the answer false.
    engine::SceneObject& viewer = Create("Viewer");
    engine::SceneObject& target = Create("Target");
    for (int yaw = 0; yaw < 360; yaw += 7) {
        for (float pitch : {-33.0f, 0.0f, 61.0f}) {
            viewer.transform().SetRotation(Quaternion::Euler(pitch, static_cast<float>(yaw), 0));
            // The viewer is turned but not moved, so a point along its forward axis is dead ahead
            // at each heading, and the narrow 0.1 degree check must hold.
            target.transform().SetPosition(viewer.transform().forward() * 13.7f);
            EXPECT_TRUE(
                TransformExtensions::IsInFront(viewer.transform(), target.transform(), 0.1f))
                << yaw << " / " << pitch;
        }
    }
}

TEST_F(ExtensionsTest, LocalVelocityOfATurnedBodyIsAlongItsOwnAxesAtItsWorldSpeed) {
    engine::SceneObject& parent = Create("Parent");
    // Uneven on purpose: a conversion that also undid the parent's scale would change the length
    // of the velocity and fail the cases below.
    parent.transform().SetLocalScale({3, 0.5f, 2});  // scale must not change the result
    engine::SceneObject& o = Create("Body", &parent.transform());
    o.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward is world +x
    auto& body = o.AddComponent<engine::PhysicsBody>();
    body.isKinematic = true;
    struct Case {
        Vector3 world, local;
    };
    // With the body turned by 90 degrees its forward is world +x and its right is world -z. So {3,
    // 4, 0} keeps its 4 upwards and has its 3 along local z.
    const Case cases[] = {
        {{4, 0, 0}, {0, 0, 4}},         // along its forward
        {{0, 0, -2}, {2, 0, 0}},        // world -z is its right
        {{3, 4, 0}, {0, 4, 3}},         // length 5 kept
        {{0.00001f, 0, 0}, {0, 0, 0}},  // standing still
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        body.velocity = c.world;
        const Vector3 local = game::PhysicsExtensions::LocalVelocity(body);
        EXPECT_VEC_NEAR(local, c.local, 1e-4f);
        // Dividing a zero velocity by its own length to get a direction would give NaN; the last
        // two cases are there for that.
        EXPECT_FALSE(std::isnan(local.x) || std::isnan(local.y) || std::isnan(local.z));
    }
}

TEST_F(ExtensionsTest, GetNearestHitIsTheClosestPointOrNothing) {
    engine::SceneObject& o = Create("Box");
    auto& box = o.AddComponent<engine::BoxCollider>();
    engine::RaycastHit hit;
    // Filled in beforehand to show that a search without hits clears the record and does not leave
    // old values in it.
    hit.collider = &box;
    hit.distance = 9;
    EXPECT_FALSE(game::PhysicsExtensions::GetNearestHit({}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.collider, nullptr) << "an empty record";
    EXPECT_EQ(hit.distance, 0);

    // The hits' own distances are left unset, so the choice can only come from the points. A
    // single one has a collider, which shows that the whole record is handed over.
    std::vector<engine::RaycastHit> hits(3);
    hits[0].point = {0, 0, 9};
    hits[1].point = {0, 0, 2};
    hits[1].collider = &box;
    hits[2].point = {0, 0, 5};
    EXPECT_TRUE(game::PhysicsExtensions::GetNearestHit(hits, {0, 0, 0}, hit));
    EXPECT_VEC_NEAR(hit.point, Vector3(0, 0, 2), 1e-6f);
    EXPECT_EQ(hit.collider, &box);
    // Nearest to another position, whatever the hits' own distances say.
    EXPECT_TRUE(game::PhysicsExtensions::GetNearestHit(hits, {0, 0, 10}, hit));
    EXPECT_VEC_NEAR(hit.point, Vector3(0, 0, 9), 1e-6f);
}

TEST_F(ExtensionsTest, GetBoundsGrowsOverEveryRendererAndNeedsOne) {
    auto cube = [&](Vector3 at) -> engine::MeshRenderer& {
        engine::SceneObject& o = Create("Cube");
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.primitive = engine::PrimitiveType::Cube;
        return r;
    };
    // Unit cubes reach 0.5 from their centres. Together they span -0.5 to 4.5 on x, -0.5 to 1.5 on
    // y and -2.5 to 0.5 on z.
    std::vector<const engine::Renderer*> renderers{&cube({0, 0, 0}), &cube({4, 1, -2})};
    const engine::Bounds b = game::RendererExtensions::GetBounds(renderers);
    EXPECT_VEC_NEAR(b.min, Vector3(-0.5f, -0.5f, -2.5f), 1e-5f);
    EXPECT_VEC_NEAR(b.max, Vector3(4.5f, 1.5f, 0.5f), 1e-5f);

    renderers.clear();
    // With no renderer there is no first box to grow from, so the call throws instead of returning
    // a made-up one.
    EXPECT_THROW((void)game::RendererExtensions::GetBounds(renderers),
                 engine::ArgumentOutOfRangeError);
}

TEST_F(ExtensionsTest, ListsPickAndSortByDistance) {
    using Item = engine::BoxCollider*;
    std::vector<Item> none;
    EXPECT_EQ(game::ListExtensions::PickOne(none), nullptr);
    EXPECT_EQ(game::ListExtensions::SortAndGetClosest(none, {}), nullptr);

    std::vector<Item> items;
    for (float z : {5.0f, -1.0f, 3.0f}) {
        engine::SceneObject& o = Create("At" + std::to_string(static_cast<int>(z)));
        o.transform().SetPosition({0, 0, z});
        items.push_back(&o.AddComponent<engine::BoxCollider>());
    }
    // Sorting reorders the list it is given, so it works on a copy and `items` keeps the order of
    // creation for the comparisons.
    std::vector<Item> sorted = items;
    // From z = 4 the items at 5, -1 and 3 are 1, 5 and 1 away. The first and the last tie, and the
    // expected order keeps them as they stood in the list.
    EXPECT_EQ(game::ListExtensions::SortAndGetClosest(sorted, {0, 0, 4}), items[0]);
    EXPECT_EQ(sorted, (std::vector<Item>{items[0], items[2], items[1]}));

    engine::Random::InitState(3);
    std::vector<int> seen(3, 0);
    // 300 draws from three items are about 100 each, so a floor of 50 leaves ample room for chance
    // while still catching an item that is hardly drawn.
    for (int i = 0; i < 300; ++i) {
        Item pick = game::ListExtensions::PickOne(items);
        for (size_t k = 0; k < items.size(); ++k) seen[k] += pick == items[k];
    }
    for (int n : seen) EXPECT_GT(n, 50) << "every element is drawn";
}

TEST_F(ExtensionsTest, HierarchyWalksGoDepthFirstInSiblingOrder) {
    engine::SceneObject& root = Create("Root");
    engine::SceneObject& a = Create("A", &root.transform());
    engine::SceneObject& a1 = Create("A1", &a.transform());
    engine::SceneObject& b = Create("B", &root.transform());
    // Inactive on purpose: the walks below must still reach B and its child.
    b.SetActive(false);
    engine::SceneObject& b1 = Create("B1", &b.transform());

    std::vector<engine::Transform*> all;
    // The result holds the descendants without the root itself, and A1 comes before B because a
    // branch is finished before the next sibling.
    TransformExtensions::GetAllChildren(root.transform(), all);
    EXPECT_EQ(all, (std::vector<engine::Transform*>{&a.transform(), &a1.transform(), &b.transform(),
                                                    &b1.transform()}));

    std::vector<std::string> visited;
    // The last argument decides whether the walk starts with the given transform or with its
    // parent; either way it goes upwards to the root.
    TransformExtensions::ExecuteOnAllParents(
        a1.transform(), [&](engine::Transform& t) { visited.push_back(t.object().name); }, true);
    EXPECT_EQ(visited, (std::vector<std::string>{"A1", "A", "Root"}));
    visited.clear();
    TransformExtensions::ExecuteOnAllParents(
        a1.transform(), [&](engine::Transform& t) { visited.push_back(t.object().name); }, false);
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "Root"}));

    // The filter is asked for each object by itself and does not cut off a branch: A is refused
    // and keeps layer 0, yet A1 below it is set. The root is included.
    TransformExtensions::SetLayerToHierarchy(
        root.transform(), 5, [](engine::Transform& t) { return t.object().name != "A"; });
    EXPECT_EQ(root.layer, 5);
    EXPECT_EQ(a.layer, 0) << "filtered out";
    EXPECT_EQ(a1.layer, 5) << "its children are asked on their own";
    EXPECT_EQ(b1.layer, 5) << "inactive ones too";
}

TEST_F(ExtensionsTest, ComponentSearchesReportWhatTheyFound) {
    engine::SceneObject& root = Create("Root");
    engine::SceneObject& child = Create("Child", &root.transform());
    auto& box = child.AddComponent<engine::BoxCollider>();

    engine::BoxCollider* found = nullptr;
    EXPECT_TRUE(TransformExtensions::TryGetComponentInChildren(root.transform(), found));
    EXPECT_EQ(found, &box);
    // The box is on the child itself, so the search upwards counts the object it starts from.
    EXPECT_TRUE(TransformExtensions::TryGetComponentInParent(child, found));
    // The search goes up only and does not see the child's box. `found` still points to that box
    // from the call before, and a miss has to reset it to null.
    EXPECT_FALSE(TransformExtensions::TryGetComponentInParent(root.transform(), found));
    EXPECT_EQ(found, nullptr);

    EXPECT_EQ(game::SceneExtensions::FindInScene<engine::BoxCollider>(engine.activeScene()), &box);
    EXPECT_EQ(game::SceneExtensions::FindInScene<engine::PhysicsBody>(engine.activeScene()),
              nullptr);
    // The persistent scene counts as active too and comes after the active one, which makes two.
    const std::vector<engine::Scene*> scenes = game::SceneExtensions::GetActiveScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], &engine.activeScene());
    const std::vector<engine::Scene*> named = game::SceneExtensions::GetActiveScenes(
        [](const engine::Scene& s) { return s.name() == "DontDestroyOnLoad"; });
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0], &engine.persistentScene());
}

}  // namespace
