// Listener components and the text link: subscribed exactly while enabled (and from SetData
// on), raising once when enabled only if the key has a value, the bool and vector lists, the
// raw listeners and the text link's formatting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/DataBankFixture.h"
#include "game/framework/CompositeFormat.h"
#include "game/framework/RawListeners.h"
#include "game/framework/ScriptableDataListener.h"
#include "game/framework/ScriptableEventListener.h"
#include "game/framework/TextDataLink.h"

using namespace game;
using testing_support::DataBankTest;

namespace {

using Listeners = DataBankTest;

TEST_F(Listeners, DataListenerRaisesWhileEnabledAndOnlyWithAValue) {
    IntScriptableData& value = MakeAsset<IntScriptableData>("PlayerValue");
    // One row per combination under test; atEnable lists what the listener should raise at the
    // moment its object is activated.
    struct Case {
        const char* what;
        bool raiseWhenEnabled;
        bool hasValue;
        std::vector<int> atEnable;
    };
    const std::vector<Case> cases = {
        {"raise with a value", true, true, {7}},
        {"raise without a value", true, false, {}},
        {"no raise", false, true, {}},
    };
    for (const Case& c : cases) {
        // The asset outlives this reset of the stores, so OnLoaded has to run again afterwards to
        // tie it to its key. Without the reset, the 10 left by one pass would still be there in
        // the "raise without a value" case.
        DataBankTest::SetUp();  // empty stores
        value.OnLoaded();
        if (c.hasValue) value.SetValue(7);
        engine::SceneObject& o = Create("Tag");
        // The object is inactive while its listener is set up. On an active object the component
        // would be enabled inside AddComponent, before m_data and raiseWhenEnabled have been
        // filled in.
        o.SetActive(false);
        auto& listener = o.AddComponent<IntScriptableDataListener>();
        listener.m_data = &value;
        listener.raiseWhenEnabled = c.raiseWhenEnabled;
        std::vector<int> seen;
        listener.OnChanged.AddListener([&](int v) { seen.push_back(v); });
        o.SetActive(true);
        EXPECT_EQ(seen, c.atEnable) << c.what;

        seen.clear();
        value.SetValue(8);
        listener.SetEnabled(false);
        value.SetValue(9);  // disabled: not subscribed
        listener.SetEnabled(true);
        value.SetValue(10);
        // 8 arrives while subscribed and 9 is missed. Enabling again raises the current 9 if
        // raiseWhenEnabled is set, and 10 arrives as a normal change. The case that began without
        // a value gets the 9 too, since the key has one by then.
        EXPECT_EQ(seen, (c.raiseWhenEnabled ? std::vector<int>{8, 9, 10} : std::vector<int>{8, 10}))
            << c.what;
        // The handler refers to this pass's local vector, so the listener must be gone before the
        // pass ends.
        engine.DestroyImmediate(o);
        EXPECT_EQ(value.OnValueChange().HandlerCount(), 1u)
            << "only the asset's own mirror is left";
    }

    // An empty asset field subscribes to nothing and raises nothing.
    auto& empty = Create("Empty").AddComponent<IntScriptableDataListener>();
    EXPECT_EQ(value.OnValueChange().HandlerCount(), 1u);
    (void)empty;
}

TEST_F(Listeners, SetDataMovesTheListenerToAnotherAsset) {
    IntScriptableData& a = MakeAsset<IntScriptableData>("A");
    IntScriptableData& b = MakeAsset<IntScriptableData>("B");
    b.SetValue(5);
    // The object is active and no asset is set, so the listener is already enabled but subscribed
    // to nothing until SetData is called.
    auto& listener = Create("Listener").AddComponent<IntScriptableDataListener>();
    std::vector<int> seen;
    listener.OnChanged.AddListener([&](int v) { seen.push_back(v); });

    listener.SetData(&a);
    a.SetValue(1);
    listener.raiseOnSet = true;
    listener.SetData(&b);  // leaves A; B has a value: raises
    a.SetValue(2);
    b.SetValue(6);
    listener.SetData(nullptr);
    b.SetValue(7);
    // The 1 is a change of A, the 5 is raised by SetData(&b) because raiseOnSet is on and B has a
    // value, and the 6 is a change of B. The 2 and the 7 are missing because the listener had left
    // those assets by then.
    EXPECT_EQ(seen, (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(a.OnValueChange().HandlerCount(), 1u);
    EXPECT_EQ(b.OnValueChange().HandlerCount(), 1u);

    // A listener whose asset went away still leaves the key's handlers when disabled.
    listener.SetData(&b);
    // From here on the reference b must not be used, which is why the last check looks the
    // handlers up by the key "B".
    RemoveAsset(b);
    listener.SetEnabled(false);
    EXPECT_EQ(EventProvider<int>::HandlerCount("B"), 1u);
}

TEST_F(Listeners, BoolAndVectorListenersRunTheirListsInOrder) {
    BoolScriptableData& flag = MakeAsset<BoolScriptableData>("Flag");
    auto& boolListener = Create("Bool").AddComponent<BoolScriptableDataListener>();
    std::vector<std::string> calls;
    boolListener.OnChanged.AddListener(
        [&](bool v) { calls.push_back(v ? "changed true" : "changed false"); });
    boolListener.OnTrue.AddListener([&] { calls.push_back("true"); });
    boolListener.OnFalse.AddListener([&] { calls.push_back("false"); });
    // The handlers are attached before the asset is set, so the first change already reaches them.
    // For each change OnChanged runs first, then whichever of OnTrue and OnFalse matches.
    boolListener.SetData(&flag);
    flag.SetValue(true);
    flag.SetValue(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"changed true", "true", "changed false", "false"}));

    calls.clear();
    Vector3ScriptableData& position = MakeAsset<Vector3ScriptableData>("Position");
    auto& vectorListener = Create("Vector").AddComponent<Vector3ScriptableDataListener>();
    vectorListener.OnChanged.AddListener([&](engine::Vector3) { calls.push_back("whole"); });
    // The cast to int keeps the expected texts short: std::to_string on a float of 1 gives
    // "1.000000".
    vectorListener.OnXChanged.AddListener(
        [&](float v) { calls.push_back("x " + std::to_string(int(v))); });
    vectorListener.OnYChanged.AddListener(
        [&](float v) { calls.push_back("y " + std::to_string(int(v))); });
    vectorListener.OnZChanged.AddListener(
        [&](float v) { calls.push_back("z " + std::to_string(int(v))); });
    vectorListener.SetData(&position);
    position.SetValue({1, 2, 3});
    EXPECT_EQ(calls, (std::vector<std::string>{"whole", "x 1", "y 2", "z 3"}));

    StringScriptableData& text = MakeAsset<StringScriptableData>("Text");
    auto& textListener = Create("Text").AddComponent<StringScriptableDataListener>();
    std::vector<std::string> texts;
    // This list passes a plain string, so a null value arrives as an empty text. It is still
    // raised, because it is the first assignment to the key.
    textListener.OnChanged.AddListener([&](const std::string& s) { texts.push_back(s); });
    textListener.SetData(&text);
    text.SetValue(std::nullopt);
    text.SetValue("hi");
    EXPECT_EQ(texts, (std::vector<std::string>{"", "hi"}));
}

TEST_F(Listeners, EventListenersFollowTheirEventWhileEnabled) {
    ScriptableEvent& won = MakeAsset<ScriptableEvent>("Won");
    engine::SceneObject& o = Create("Listener");
    o.SetActive(false);
    auto& listener = o.AddComponent<ScriptableEventListener>();
    // The event is set while the object is inactive, since enabling the listener without one is
    // logged as an error, as shown further down.
    listener.m_event = &won;
    int calls = 0;
    listener.OnInvoked.AddListener([&] { ++calls; });
    won.Invoke();
    o.SetActive(true);
    won.Invoke();
    o.SetActive(false);
    won.Invoke();
    o.SetActive(true);
    won.Invoke();
    engine.DestroyImmediate(o);
    won.Invoke();
    // Of the five calls, the second and the fourth are made while the object is active. The others
    // come before activation, during deactivation and after destruction.
    EXPECT_EQ(calls, 2);
    // Zero here, where a value asset would leave one, because an event keeps no handler of its own
    // on its key.
    EXPECT_EQ(EventProvider<>::HandlerCount("Won"), 0u);

    // An event listener without its event is a designer error, logged by the engine.
    {
        // The capture has to be in place first: the object is active, so the error is logged while
        // AddComponent is still running.
        engine::LogCapture capture;
        Create("Broken").AddComponent<ScriptableEventListener>();
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ScriptableEventListener.m_event"));
    }

    // Raw event listener: hears typed events boxed, not payload-free ones.
    FloatScriptableEvent& swipe = MakeAsset<FloatScriptableEvent>("Swipe");
    engine::SceneObject& rawObject = Create("Raw");
    rawObject.SetActive(false);
    auto& raw = rawObject.AddComponent<RawScriptableEventListener>();
    raw.m_event = &swipe;
    rawObject.SetActive(true);
    std::vector<std::string> seen;
    // Attaching after activation is fine for an event, which has no current value to raise on
    // enabling. The data listener below needs its handler in place earlier.
    raw.OnInvoked.AddListener([&](BoxedValue v) { seen.push_back(v.ToString()); });
    swipe.Invoke(0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"0.5"}));

    // Raw data listener: any value asset's changes, boxed; raises when enabled if it has a value.
    IntScriptableData& score = MakeAsset<IntScriptableData>("Score");
    score.SetValue(3);
    engine::SceneObject& r = Create("RawData");
    r.SetActive(false);
    auto& rawData = r.AddComponent<RawScriptableDataListener>();
    rawData.m_data = &score;
    rawData.raiseWhenEnabled = true;
    seen.clear();
    // Attached before SetActive, because raiseWhenEnabled raises the current value during that
    // call. On this component m_event is the list of handlers and m_data is the asset.
    rawData.m_event.AddListener([&](BoxedValue v) { seen.push_back(v.ToString()); });
    r.SetActive(true);
    score.Add(1);
    r.SetActive(false);
    score.Add(1);
    // The 3 is raised on enabling and the 4 is the first Add. The second Add makes the score 5
    // when the listener is already inactive.
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "4"}));
}

TEST_F(Listeners, TextLinkFormatsTheValueOnEnableOnChangeAndOnSet) {
    IntScriptableData& price = MakeAsset<IntScriptableData>("Price");
    price.SetValue(12);
    engine::SceneObject& o = Create("PriceLabel");
    o.SetActive(false);
    auto& link = o.AddComponent<TextDataLink>();
    link.data = &price;
    std::vector<std::string> texts;
    link.onDataChanged.AddListener([&](const std::string& t) { texts.push_back(t); });
    o.SetActive(true);
    price.SetValue(1500);
    price.SetValue(1500);
    // The first text comes from enabling the link. Setting 1500 a second time changes nothing, so
    // it adds no text.
    EXPECT_EQ(texts, (std::vector<std::string>{"12", "1500"}));

    FloatScriptableData& boost = MakeAsset<FloatScriptableData>("Boost");
    boost.SetValue(1.25f);
    // Changing the format sends nothing by itself; it is used from the next formatting on. Doubled
    // braces come out as single ones, so "{{max}}" becomes the literal "{max}".
    link.format = "x{0:F1} {{max}}";
    // Set leaves the price, links to the boost and formats at once. 1.25 is exact in binary and
    // lies midway between 1.2 and 1.3, so one decimal gives 1.3.
    link.Set(&boost);
    price.SetValue(1600);  // no longer linked
    boost.SetValue(2.0f);
    o.SetActive(false);
    boost.SetValue(3.0f);
    EXPECT_EQ(texts, (std::vector<std::string>{"12", "1500", "x1.3 {max}", "x2.0 {max}"}));

    {
        engine::LogCapture capture;
        // Unlike SetData on the listeners, which takes null as "detach", the link's Set refuses
        // it.
        EXPECT_THROW(link.Set(nullptr), engine::NullReferenceError);
    }

    struct Case {
        const char* format;
        BoxedValue value;
        const char* text;
    };
    // Some rows worth knowing: a positive width aligns right and a negative one left. D4 pads the
    // digits without counting the sign, so -7 gives "-0007". Rounding comes before grouping, so
    // 999.96 becomes 1000.0 and gains a comma. A value that rounds to zero loses its minus. A
    // numeric format leaves a bool as its text, and an empty box prints as nothing between the
    // literal braces.
    const std::vector<Case> cases = {
        {"{0}", BoxedValue(12), "12"},
        {"{0}$", BoxedValue(-3), "-3$"},
        {"[{0,5}]", BoxedValue(42), "[   42]"},
        {"[{0,-5}]", BoxedValue("ab"), "[ab   ]"},
        {"{0:N0}", BoxedValue(1234567), "1,234,567"},
        {"{0:N2}", BoxedValue(-1234.5f), "-1,234.50"},
        {"{0:D4}", BoxedValue(-7), "-0007"},
        {"{0:F}", BoxedValue(2), "2.00"},
        {"{0:F1}", BoxedValue(0.25f), "0.3"},  // midpoints away from zero
        {"{0:F1}", BoxedValue(-0.25f), "-0.3"},
        {"{0:F0}", BoxedValue(9.5f), "10"},
        {"{0:N1}", BoxedValue(999.96f), "1,000.0"},
        {"{0:F2}", BoxedValue(-0.001f), "0.00"},
        {"{0:G}", BoxedValue(0.1f), "0.1"},
        {"{0:N0}", BoxedValue(true), "True"},
        {"{{{0}}}", BoxedValue(), "{}"},
        {"no value", BoxedValue(1), "no value"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatComposite(c.format, c.value), c.text) << c.format;
    // In order: an index other than 0, a missing closing brace, a lone closing brace, an unknown
    // format letter, a width that is no number and an index that is no number. The value itself is
    // valid, so the failure comes from the format.
    for (const char* bad : {"{1}", "{0", "}", "{0:Q}", "{0,x}", "{x}"})
        EXPECT_THROW((void)FormatComposite(bad, BoxedValue(1)), engine::FormatError) << bad;
}

}  // namespace
