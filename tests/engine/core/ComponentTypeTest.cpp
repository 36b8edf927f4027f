/*
 * Checks how components are found by type, which frame hooks a type takes part in, and in what
 * order those hooks run. Small component types stand for the cases: a plain one, a base with two
 * derived types, one with an interface mixed in, and several that override a single hook. Tests
 * create objects through the fixture, add components, run frames with Step and compare the
 * lookups, a journal or a count. Objects are also added, hidden and destroyed between lookups, so
 * that remembered answers have to follow the changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Engine.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
using Journal = std::vector<std::string>;

// An interface mixed in before Component, so the Component part is not at the object's start.
struct Greeter {
    // Greeter is no Component itself, so finding a component through it needs the object's real
    // type.
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};
struct Shape : Component {
    int sides = 0;
};
struct Square : Greeter, Shape {
    Square() { sides = 4; }
    std::string Greet() const override { return "square " + object().name; }
};
struct Triangle : Shape {
    Triangle() { sides = 3; }
};
// Overrides no hook, and so serves as the case with an empty hook set.
struct Plain : Component {};

// Notes its hook calls as "<name>.<hook>".
struct Updates : Component {
    // Keeps a reference to the test's journal, so no frame may run once that journal is gone.
    explicit Updates(Journal& j) : journal(j) {}
    void OnUpdate() override { journal.push_back(object().name + ".update"); }
    Journal& journal;
};
// Declares no hook of its own; the one it inherits must still be noticed.
struct InheritsUpdates : Updates {
    using Updates::Updates;
};
struct LateOnly : Component {
    explicit LateOnly(Journal& j) : journal(j) {}
    void OnLateUpdate() override { journal.push_back(object().name + ".late"); }
    Journal& journal;
};
struct FixedOnly : Component {
    // Does nothing when called, yet still counts: a type's hook set comes from what it overrides,
    // not from what the body does.
    void OnFixedUpdate() override {}
};
struct StartCounter : Component {
    explicit StartCounter(int& n) : starts(n) {}
    void OnStart() override { ++starts; }
    int& starts;
};
}  // namespace

using ComponentTypes = EngineTest;

TEST_F(ComponentTypes, GetComponentFindsExactBaseAndInterfaceTypes) {
    SceneObject& o = Create("o");
    Plain& plain = o.AddComponent<Plain>();
    Square& square = o.AddComponent<Square>();
    // Asked twice: the second answer comes from what the first one learned.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o.GetComponent<Square>(), &square);
        EXPECT_EQ(o.GetComponent<Shape>(), &square);
        // The cast moves the pointer to the Greeter part of the square. The lookup must return
        // that same adjusted address, not the address of the Component part.
        EXPECT_EQ(o.GetComponent<Greeter>(), static_cast<Greeter*>(&square));
        EXPECT_EQ(o.GetComponent<Greeter>()->Greet(), "square o");
        // Both components match here, and the one added first is returned.
        EXPECT_EQ(o.GetComponent<Component>(), &plain);
        // A Triangle is a Shape, but this object's Shape is a Square, so the answer for the base
        // type must not serve for its sibling.
        EXPECT_EQ(o.GetComponent<Triangle>(), nullptr);
        EXPECT_EQ(o.GetComponents<Shape>(), std::vector<Shape*>{&square});
    }
}

TEST_F(ComponentTypes, ComponentsAddedWithoutTheirStaticTypeAreFoundAndUpdated) {
    Journal journal;
    SceneObject& o = Create("o");
    // The reference that comes back is a plain Component, so the lookups below depend on the type
    // the object really has.
    Component& square = o.AddComponent(std::make_unique<Square>());
    o.AddComponent(std::make_unique<Updates>(journal));
    // Component and Greeter are unrelated types, so the cast goes down to Square first and from
    // there up to Greeter.
    EXPECT_EQ(o.GetComponent<Greeter>(), static_cast<Greeter*>(static_cast<Square*>(&square)));
    EXPECT_EQ(o.GetComponent<Shape>()->sides, 4);
    Step();
    EXPECT_EQ(journal, Journal{"o.update"});
}

TEST_F(ComponentTypes, UpdateHooksAreKnownFromTheTypesDeclarations) {
    struct Case {
        const char* type;
        uint8_t hooks, expected;
    };
    // The hook sets are asked of the types alone; no component is created for it.
    const Case cases[] = {
        {"Plain", ComponentType::Of<Plain>().hooks(), 0},
        {"Updates", ComponentType::Of<Updates>().hooks(), kUpdateHook},
        {"InheritsUpdates", ComponentType::Of<InheritsUpdates>().hooks(), kUpdateHook},
        {"LateOnly", ComponentType::Of<LateOnly>().hooks(), kLateUpdateHook},
        {"FixedOnly", ComponentType::Of<FixedOnly>().hooks(), kFixedUpdateHook},
        {"Recorder", ComponentType::Of<testing_support::Recorder>().hooks(), kEveryHook},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.type;
}

TEST_F(ComponentTypes, HooksRunInCreationOrderAmongTheComponentsThatHaveThem) {
    Journal journal;
    Create("a").AddComponent<Updates>(journal);
    Create("b").AddComponent<Plain>();
    Create("c").AddComponent<LateOnly>(journal);
    Create("d").AddComponent<InheritsUpdates>(journal);
    SceneObject& e = Create("e");
    e.AddComponent<LateOnly>(journal);
    e.AddComponent<Updates>(journal);
    Step();
    // All updates come before the first late update, even for e, which got its late component
    // first. Within each hook the order is that of creation.
    EXPECT_EQ(journal, (Journal{"a.update", "d.update", "e.update", "c.late", "e.late"}));

    // One taken away mid-list and one added after: the order of the rest holds.
    engine.DestroyImmediate(*engine.Find("d"));
    // f comes after the removal of d and must run last, not in the place d left.
    Create("f").AddComponent<Updates>(journal);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"a.update", "e.update", "f.update", "c.late", "e.late"}));
}

TEST_F(ComponentTypes, FindObjectsOfTypeFollowsComponentsAddedAndRemovedAfterTheFirstQuestion) {
    Create("t1").AddComponent<Triangle>();
    EXPECT_EQ(engine.FindObjectsOfType<Shape>().size(), 1u);  // the list of shapes begins

    // These join after the first question, so the list begun there has to take them in.
    Square& s1 = Create("s1").AddComponent<Square>();
    Triangle& t2 = Create("t2").AddComponent<Triangle>();
    SceneObject& hidden = Create("hidden");
    hidden.AddComponent<Square>();
    hidden.SetActive(false);
    auto names = [&] {
        std::string out;
        for (Shape* s : engine.FindObjectsOfType<Shape>()) out += s->object().name + " ";
        return out;
    };
    // hidden is missing because its object is inactive, though its component exists.
    EXPECT_EQ(names(), "t1 s1 t2 ");
    EXPECT_EQ(engine.FindObjectOfType<Greeter>(), static_cast<Greeter*>(&s1));

    engine.Destroy(t2);  // marked: no longer found, though it goes at the end of the frame
    EXPECT_EQ(names(), "t1 s1 ");
    Step();
    engine.DestroyImmediate(*engine.Find("t1"));
    hidden.SetActive(true);
    EXPECT_EQ(names(), "s1 hidden ");

    // Every component of the type, inactive or disabled ones too.
    hidden.SetActive(false);
    s1.SetEnabled(false);
    int squares = 0;
    // ComponentsOfType skips neither s1, now disabled, nor the one on the inactive object, which
    // makes two.
    for (Square* s : engine.ComponentsOfType<Square>()) {
        EXPECT_EQ(s->sides, 4);
        ++squares;
    }
    EXPECT_EQ(squares, 2);
}

TEST_F(ComponentTypes, ComponentsTakenAwayBeforeTheirStartNeverStart) {
    int starts = 0;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(&Create("o" + std::to_string(i)));
        objects.back()->AddComponent<StartCounter>(starts);
    }
    // Every other one goes before the frame that would start it.
    for (size_t i = 0; i < objects.size(); i += 2) engine.DestroyImmediate(*objects[i]);
    Step();
    // The even-numbered objects are gone, so 100 of the 200 starts remain. A leftover entry for a
    // destroyed component would raise the count or touch freed memory.
    EXPECT_EQ(starts, 100);
    EXPECT_EQ(engine.componentCount(), 100u);
}
