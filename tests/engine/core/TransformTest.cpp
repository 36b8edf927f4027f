/*
 * Checks how transforms combine local placement through their parents, how reparenting preserves
 * or changes placement, and when the placement version changes. The tests build small hierarchies,
 * change one transform and read the result from it or from a descendant. Values that pass through
 * rotation or scale are compared with a tolerance, since the float arithmetic need not be exact.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

class Transforms : public EngineTest {};

TEST_F(Transforms, WorldPlacementThroughTheChain) {
    auto& parent = Create("p");
    parent.transform().SetLocalPosition({0, 0, 10});
    // A quarter turn about y carries local +z to world +x. The child's (0,0,1) is scaled to
    // (0,0,2), turned to (2,0,0), then moved by the parent's position to (2,0,10).
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = Create("c", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    EXPECT_VEC_NEAR(child.transform().position(), Vector3(2, 0, 10), 1e-4f);
    EXPECT_VEC_NEAR(child.transform().forward(), Vector3(1, 0, 0), 1e-4f);
    EXPECT_VEC_NEAR(child.transform().right(), Vector3(0, 0, -1), 1e-4f);
    EXPECT_VEC_NEAR(child.transform().up(), Vector3(0, 1, 0), 1e-4f);
    // The inverse undoes those steps backwards: subtracting (0,0,10) gives (2,0,0), turning back
    // gives (0,0,2), and dividing by the scale gives (0,0,1).
    EXPECT_VEC_NEAR(parent.transform().InverseTransformPoint({2, 0, 10}), Vector3(0, 0, 1), 1e-4f);
    // A direction ignores position and scale, so the result keeps length 1 instead of being
    // halved.
    EXPECT_VEC_NEAR(parent.transform().InverseTransformDirection({1, 0, 0}), Vector3(0, 0, 1),
                    1e-4f);
    // Setting a world position solves for the local one. The offset from the parent is (0,4,0),
    // the turn about y leaves it as it is, and the scale of 2 halves it to (0,2,0).
    child.transform().SetPosition({0, 4, 10});
    EXPECT_VEC_NEAR(child.transform().localPosition(), Vector3(0, 2, 0), 1e-4f);
}

TEST_F(Transforms, ReparentingKeepsOrResetsWorldPlacement) {
    auto& a = Create("a");
    a.transform().SetPosition({5, 0, 0});
    auto& b = Create("b");
    b.transform().SetPosition({1, 1, 1});
    // With true the world position is kept and the local one is recomputed: x becomes 1 - 5 = -4.
    b.transform().SetParent(&a.transform(), true);
    EXPECT_VEC_NEAR(b.transform().position(), Vector3(1, 1, 1), 1e-4f);
    EXPECT_VEC_NEAR(b.transform().localPosition(), Vector3(-4, 1, 1), 1e-4f);
    auto& c = Create("c");
    c.transform().SetLocalPosition({1, 1, 1});
    // With false the local position is kept, so the object moves in the world: x becomes 5 + 1 =
    // 6.
    c.transform().SetParent(&a.transform(), false);
    EXPECT_VEC_NEAR(c.transform().position(), Vector3(6, 1, 1), 1e-4f);
    EXPECT_EQ(a.transform().childCount(), 2);
    EXPECT_EQ(&a.transform().GetChild(1), &c.transform());
    EXPECT_THROW(a.transform().GetChild(2), IndexOutOfRangeError);
    // c is already a child of a, so this would close a loop in the hierarchy and is refused.
    EXPECT_THROW(a.transform().SetParent(&c.transform()), ArgumentOutOfRangeError);
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(c.transform().GetSiblingIndex(), 0);
    // Detaching without the second argument keeps the world position. Keeping the local one would
    // put c back at (1,1,1).
    c.transform().SetParent(nullptr);
    EXPECT_VEC_NEAR(c.transform().position(), Vector3(6, 1, 1), 1e-4f);
}

TEST_F(Transforms, ReparentingUnderInactiveParentDeactivatesInHierarchy) {
    auto& off = Create("off");
    off.SetActive(false);
    auto& o = Create("o");
    // An inactive parent changes the state in the hierarchy but not the object's own flag. Find
    // still reaches children of an inactive object.
    o.transform().SetParent(&off.transform());
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(off.transform().Find("o"), &o.transform());
}

TEST_F(Transforms, PlacementVersionChangesWithAnythingThatMovesTheWorldPlacement) {
    auto& root = Create("root");
    auto& mid = Create("mid", &root.transform());
    auto& leaf = Create("leaf", &mid.transform());
    auto& other = Create("other");
    auto& sibling = Create("sibling", &mid.transform());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases run in order on the same objects, so each starts from what the previous ones left.
    // The leaf must be back under mid before the "unrelated object" case, because moving other
    // while it is the parent would count as a move. Going back with true also counts as a change,
    // although the world position is kept.
    const Case cases[] = {
        {"own position",
         [&] {
             leaf.transform().SetLocalPosition({1, 0, 0});
         },
         true},
        {"own world position",
         [&] {
             leaf.transform().SetPosition({0, 2, 0});
         },
         true},
        {"own rotation",
         [&] {
             leaf.transform().Rotate({0, 10, 0});
         },
         true},
        {"own scale",
         [&] {
             leaf.transform().SetLocalScale({2, 2, 2});
         },
         true},
        {"parent's rotation",
         [&] {
             mid.transform().SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"root's world rotation", [&] { root.transform().SetRotation(Quaternion::Euler(5, 0, 0)); },
         true},
        {"new parent", [&] { leaf.transform().SetParent(&other.transform(), false); }, true},
        {"back under mid", [&] { leaf.transform().SetParent(&mid.transform(), true); }, true},
        {"an unrelated object",
         [&] {
             other.transform().SetLocalPosition({9, 9, 9});
         },
         false},
        {"a sibling",
         [&] {
             sibling.transform().SetLocalPosition({3, 0, 0});
         },
         false},
        {"the sibling order", [&] { leaf.transform().SetSiblingIndex(0); }, false},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        const uint64_t before = leaf.transform().placementVersion();
        c.change();
        // Only a difference is tested, so the version may grow by more than one for a single
        // change.
        EXPECT_EQ(leaf.transform().placementVersion() != before, c.moves) << c.what;
    }
}
