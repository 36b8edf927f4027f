// The contact relays: trigger entry and exit, and collisions, filtered by the other object's tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsGeometry.h"
#include "game/utils/CollisionEnterListener.h"
#include "game/utils/TriggerEnterListener.h"
#include "game/utils/TriggerExitListener.h"

using namespace game;
using testing_support::PhysicsTest;
using Names = std::vector<std::string>;
using Tags = std::vector<std::string>;

namespace {

using ContactListenerTest = PhysicsTest;

// One tag filter and one object to test it on; `raises` holds for the entry and the exit relay
// alike.
struct TagCase {
    const char* name;
    Tags tags;
    std::string otherTag;
    bool raises;
};

// An empty list lets an object of whatever tag through, while a filled one needs an exact entry.
// The tag listed twice must still raise once, not once per match.
const TagCase kTagCases[] = {
    {"second listed tag", {"Player", "Dog"}, "Dog", true},
    {"first listed tag", {"Player", "Dog"}, "Player", true},
    {"untagged against a list", {"Player", "Dog"}, "Untagged", false},
    {"a tag not listed", {"Player"}, "Dog", false},
    {"empty list", {}, "Untagged", true},
    {"a tag listed twice", {"Dog", "Dog"}, "Dog", true},
};

TEST_F(ContactListenerTest, TriggerRelaysRaiseOnceForAnObjectWithAListedTag) {
    float x = 0;
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& zone = BoxAt("Zone", {x, 0, 0}, {2, 2, 0.5f}, true);
        auto& enter = zone.AddComponent<TriggerEnterListener>();
        auto& exit = zone.AddComponent<TriggerExitListener>();
        enter.tags = exit.tags = c.tags;
        // The callbacks hold references to these vectors, so the zone that carries the relays is
        // destroyed at the end of the pass, before they go out of scope.
        Names entered, exited;
        enter.onEnter.AddListener(
            [&](engine::Collider* other) { entered.push_back(other->object().name); });
        exit.onExit.AddListener(
            [&](engine::Collider* other) { exited.push_back(other->object().name); });
        engine::SceneObject& runner = BoxAt("Runner", {x, 0, -3}, {1, 1, 1}, false);
        runner.tag = c.otherTag;
        // Kinematic, so the runner stays where the test puts it and does not fall or get pushed
        // between the moves.
        runner.AddComponent<engine::PhysicsBody>().isKinematic = true;
        // Steps with the runner 3 units short of the zone come first, so that the move after them
        // is an entry.
        PhysicsSteps(2);

        runner.transform().SetPosition({x, 0, 0});
        // Five steps inside the zone must add one name, not one per step.
        PhysicsSteps(5);
        EXPECT_EQ(entered, c.raises ? Names{"Runner"} : Names{});
        EXPECT_TRUE(exited.empty());
        runner.transform().SetPosition({x, 0, 3});
        PhysicsSteps(5);
        EXPECT_EQ(entered.size(), c.raises ? 1u : 0u);
        EXPECT_EQ(exited, c.raises ? Names{"Runner"} : Names{});

        engine.DestroyImmediate(zone);
        engine.DestroyImmediate(runner);
        // Puts the next case 20 units away, clear of the spot used by this one.
        x += 20;
    }
}

TEST_F(ContactListenerTest, CollisionRelayHandsOverTheCollisionOfAnObjectWithAListedTag) {
    struct Case {
        const char* name;
        Tags tags;
        std::string coinTag;
        bool raises;
    };
    const Case cases[] = {{"listed", {"Floor", "Coin"}, "Coin", true},
                          {"not listed", {"Floor", "Coin"}, "Untagged", false},
                          {"empty list", {}, "Untagged", true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Centred at -0.5 and 1 high, the floor has its top at y = 0, and the coin starts a little
        // above it.
        engine::SceneObject& floor = BoxAt("Floor", {x, -0.5f, 0}, {10, 1, 10}, false);
        auto& listener = floor.AddComponent<CollisionEnterListener>();
        listener.tags = c.tags;
        // Keeps copies, since the collisions are read after the steps in which they were reported.
        std::vector<engine::Collision> hits;
        listener.onEnter.AddListener([&](const engine::Collision& hit) { hits.push_back(hit); });
        engine::SceneObject& coin = BoxAt("Coin", {x, 0.3f, 0}, {0.4f, 0.1f, 0.4f}, false);
        coin.tag = c.coinTag;
        coin.AddComponent<engine::PhysicsBody>();
        // Long enough for the coin to drop and lie there, so a count of one also shows that a
        // lasting contact is not raised again.
        PhysicsSteps(40);

        ASSERT_EQ(hits.size(), c.raises ? 1u : 0u);
        if (c.raises) {
            // The relay sits on the floor, so the collision has to name the other party, the coin.
            EXPECT_EQ(hits[0].collider, coin.GetComponent<engine::Collider>());
            EXPECT_EQ(&hits[0].object(), &coin);
        }
        engine.DestroyImmediate(floor);
        engine.DestroyImmediate(coin);
        x += 20;
    }
}

}  // namespace
