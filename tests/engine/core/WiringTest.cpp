/*
 * Checks the parts that connect content to code: a registry that reaches fields and operations by
 * name, action lists that call wired operations and listeners, and Listening objects that tie a
 * subscription to their own lifetime. The registry is built once and shared, and its operations
 * serve as the wired targets of the action list tests. An invoke calls the wired targets first and
 * the listeners after them, and both may disappear between invokes or even during one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/ActionList.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// A target that records what was called on it. SetLabel and Count leave no entry in calls, so they
// do not disturb the order and size checks on it.
struct Lamp : Component {
    int value = 0;
    float brightness = 1;
    std::string label;
    std::vector<std::string> calls;
    void Toggle() { calls.push_back("Toggle"); }
    void SetValue(int v) {
        value = v;
        calls.push_back("SetValue");
    }
    void SetLabel(const std::string& s) { label = s; }
    // Returns a value although operations are called for their effect; it checks that such a
    // method can be registered as well.
    int Count() { return static_cast<int>(calls.size()); }
    // Takes a reference, so an empty argument has nothing to bind to and must be refused before
    // the call.
    void Follow(Lamp& other) { calls.push_back("Follow " + other.object().name); }
};
struct FancyLamp : Lamp {
    bool fancy = true;
};
struct Palette : Asset {
    float hue = 0;
};

// Both statics are initialised on the first call and live until the program ends, so the types are
// registered once and the TypeInfo pointers may be compared and kept across tests.
TypeRegistry& Registry() {
    static TypeRegistry r;
    static bool once = [] {
        r.AddComponent<Lamp>("Lamp")
            .Field("value", &Lamp::value)
            .Field("brightness", &Lamp::brightness)
            .Operation("Toggle", &Lamp::Toggle)
            .Operation("SetValue", &Lamp::SetValue)
            .Operation("SetLabel", &Lamp::SetLabel)
            .Operation("Count", &Lamp::Count)
            .Operation("Follow", &Lamp::Follow);
        // Base<Lamp>() is what lets a lookup on FancyLamp continue into the fields of Lamp; its
        // own registration names just "fancy".
        r.AddComponent<FancyLamp>("FancyLamp").Base<Lamp>().Field("fancy", &FancyLamp::fancy);
        r.AddAsset<Palette>("Palette").Field("hue", &Palette::hue);
        return true;
    }();
    (void)once;
    return r;
}
}  // namespace

class Wiring : public EngineTest {};

TEST_F(Wiring, RegistryCreatesTypesAndReachesFieldsThroughBases) {
    const TypeInfo* fancy = Registry().Find("FancyLamp");
    ASSERT_NE(fancy, nullptr);
    auto& o = Create("o");
    Component& c = fancy->addComponent(o);
    ASSERT_NE(dynamic_cast<FancyLamp*>(&c), nullptr);
    const FieldInfo* value = fancy->FindField("value");
    ASSERT_NE(value, nullptr);
    // The address comes back as an untyped pointer, so the recorded type has to be checked before
    // the cast below can be relied on.
    EXPECT_EQ(value->type, std::type_index(typeid(int)));
    *static_cast<int*>(value->address(c)) = 7;
    EXPECT_EQ(static_cast<FancyLamp&>(c).value, 7);
    EXPECT_TRUE(fancy->IsA("Lamp"));
    EXPECT_EQ(fancy->FindField("missing"), nullptr);
    // One field of its own plus value and brightness from the base make 3. The label and calls
    // members are not registered and do not count.
    EXPECT_EQ(fancy->AllFields().size(), 3u);
    // The variable is declared as Component, so this lookup must go by the type of the actual
    // object.
    EXPECT_EQ(Registry().TypeOf(c), fancy);
    auto asset = Registry().Find("Palette")->createAsset();
    EXPECT_NE(dynamic_cast<Palette*>(asset.get()), nullptr);
}

TEST_F(Wiring, OperationsConvertTheirArgumentOrRefuseIt) {
    auto& lamp = Create("a").AddComponent<Lamp>();
    auto& other = Create("b").AddComponent<Lamp>();
    const TypeInfo* t = Registry().Find("Lamp");
    t->FindOperation("SetValue")->call(lamp, 5);
    t->FindOperation("SetLabel")->call(lamp, std::string("hi"));
    t->FindOperation("Count")->call(lamp, {});
    // The argument arrives as a reference to the general Object type and is converted to the Lamp
    // that the method takes.
    t->FindOperation("Follow")->call(lamp, Ref<Object>(other));
    EXPECT_EQ(lamp.value, 5);
    EXPECT_EQ(lamp.label, "hi");
    EXPECT_EQ(lamp.calls.back(), "Follow b");
    EXPECT_EQ(t->FindOperation("SetValue")->argKind, ArgKind::Int);
    // A string is not parsed or turned into 0 for an int parameter; the call throws.
    EXPECT_THROW(t->FindOperation("SetValue")->call(lamp, std::string("x")),
                 ArgumentOutOfRangeError);
    EXPECT_THROW(t->FindOperation("Follow")->call(lamp, Ref<Object>()), NullReferenceError);
}

TEST_F(Wiring, ActionListCallsWiredTargetsThenListenersAndSkipsDestroyedTargets) {
    auto& a = Create("a").AddComponent<Lamp>();
    auto& b = Create("b").AddComponent<Lamp>();
    const TypeInfo* t = Registry().Find("Lamp");
    ActionList<int> list;
    list.AddWired({a, t->FindOperation("SetValue"), std::nullopt});  // takes the invoke's argument
    list.AddWired({b, t->FindOperation("SetValue"), ArgValue(9)});   // fixed argument
    list.AddWired({b, t->FindOperation("Toggle"), std::nullopt});
    std::vector<int> heard;
    auto id = list.AddListener([&](int v) { heard.push_back(v); });
    // The target without a stored argument receives 3, while b keeps its fixed 9. The listener is
    // not part of wiredCount.
    list.Invoke(3);
    EXPECT_EQ(list.wiredCount(), 3u);
    EXPECT_EQ(a.value, 3);
    EXPECT_EQ(b.value, 9);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"SetValue", "Toggle"}));
    EXPECT_EQ(heard, (std::vector<int>{3}));
    list.RemoveListener(id);
    // The entry for a stays in the list with its target gone. The second invoke must pass over it
    // and still reach both entries of b, which brings its calls from 2 to 4.
    engine.DestroyImmediate(a.object());
    list.Invoke(4);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(b.calls.size(), 4u);
}

// A Listening hears its list until it goes, stops, or listens to another list.
TEST_F(Wiring, ListeningHearsItsListUntilItGoesStopsOrMovesOn) {
    ActionList<int> first, second;
    std::vector<int> heard;
    {
        engine::Listening listening(first, [&](int v) { heard.push_back(v); });
        first.Invoke(1);
        // Listening to another list leaves the first one, so the invoke with 2 is heard by nobody
        // and the invoke with 3 is recorded as 10 * 3 = 30.
        listening.Listen(second, [&](int v) { heard.push_back(10 * v); });
        first.Invoke(2);
        second.Invoke(3);
        EXPECT_EQ(first.listenerCount(), 0u);
    }
    // The Listening went out of scope above and its destructor unsubscribed it, so the 4 is not
    // recorded.
    second.Invoke(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 30}));
    EXPECT_EQ(second.listenerCount(), 0u);

    engine::Listening<int> stopped(first, [&](int v) { heard.push_back(v); });
    stopped.Stop();
    first.Invoke(5);
    EXPECT_FALSE(stopped.listening());
    EXPECT_EQ(heard.size(), 2u);
}

// Forgetting a list that went first leaves nothing for the Listening to reach when it goes.
TEST_F(Wiring, ListeningOutlivingItsListIsSafe) {
    // Under ASan, a Stop or destructor that reached the freed list would be caught here.
    std::vector<int> heard;
    // Declared outside the inner scope so that they outlive the list. The one held by pointer can
    // be destroyed at a chosen moment, which tests the destructor separately from Stop.
    engine::Listening<int> first;
    auto second = std::make_unique<engine::Listening<int>>();
    engine::Listening<int> third;
    {
        ActionList<int> list;
        first.Listen(list, [&](int v) { heard.push_back(v); });
        second->Listen(list, [&](int v) { heard.push_back(10 * v); });
        third.Listen(list, [&](int v) { heard.push_back(100 * v); });
        third.Stop();  // one that left before the list goes
        list.Invoke(1);
    }
    EXPECT_FALSE(first.listening());
    EXPECT_FALSE(second->listening());
    first.Stop();
    second.reset();
    EXPECT_EQ(heard, (std::vector<int>{1, 10}));
}

TEST_F(Wiring, ListeningsLeaveTheirListInAnyOrder) {
    ActionList<int> list;
    int heard = 0;
    // The weights 1, 10 and 100 make the sum show who heard an invoke: with b gone, 1 + 100 = 101.
    auto a = std::make_unique<engine::Listening<int>>(list, [&](int v) { heard += v; });
    auto b = std::make_unique<engine::Listening<int>>(list, [&](int v) { heard += 10 * v; });
    auto c = std::make_unique<engine::Listening<int>>(list, [&](int v) { heard += 100 * v; });
    b.reset();  // from the middle of the links
    list.Invoke(1);
    EXPECT_EQ(heard, 101);
    c.reset();  // the newest, at their head
    a.reset();
    EXPECT_EQ(list.listenerCount(), 0u);
    // A list that has been emptied accepts a new listener. The sum grows by 1000 alone, so none of
    // the earlier three is still called.
    engine::Listening<int> again(list, [&](int v) { heard += 1000 * v; });
    list.Invoke(1);
    EXPECT_EQ(heard, 1101);
}

TEST_F(Wiring, ListenerRemovedDuringInvokeIsNotCalledAgain) {
    ActionList<> list;
    int calls = 0;
    // Declared before the first listener because that lambda captures it by reference; the real id
    // is assigned once the second listener has been added.
    ActionList<>::ListenerId second = 0;
    list.AddListener([&] {
        ++calls;
        list.RemoveListener(second);
    });
    second = list.AddListener([&] { calls += 100; });
    // The first listener removes the second before its turn, so the result is 1 and not 101. The
    // list has to tolerate such a change while it is being walked.
    list.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.listenerCount(), 1u);
}
