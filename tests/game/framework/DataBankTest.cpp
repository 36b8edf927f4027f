// The data bank: keys, the setting algorithm (preprocess, refuse empty references, drop
// no-change assignments, store, notify a snapshot of the handlers in order), accessors, the raw
// mirror, events, initialisation at load and the start-up hooks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/DataBankFixture.h"
#include "game/framework/Blackboard.h"
#include "game/framework/DataAccessor.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/FrameworkStartup.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/OtherScriptableData.h"
#include "game/framework/ScriptableEvent.h"
#include "game/framework/StringScriptableData.h"

using namespace game;
using testing_support::DataBankTest;

namespace {

// Records every value it is notified with.
template <class T>
struct Journal {
    std::vector<T> seen;
    void On(const T& v) { seen.push_back(v); }
    // Each call builds a new handler with the same target and method, which is enough for a later
    // Unsubscribe(journal.handler()) to find the earlier subscription. The handler points at this
    // journal, so the journal must outlive the notifications.
    Handler<const T&> handler() { return Handler<const T&>(this, &Journal::On); }
};

// Runs on the assigned value before the no-change check, so -5 over a stored 0 counts as no
// change.
struct ClampNegative : DataPreprocessor<int> {
    int OnValueChange(const int& v) override { return v < 0 ? 0 : v; }
};
// Running this twice, or before the clamp, gives a different number, so a wrong count or order
// shows in the stored value.
struct AddOne : DataPreprocessor<int> {
    int OnValueChange(const int& v) override { return v + 1; }
};

using DataBankValues = DataBankTest;

TEST_F(DataBankValues, NotifiesOncePerChangeAndNeverOnSubscribe) {
    IntScriptableData& value = MakeAsset<IntScriptableData>("PlayerValue");
    EXPECT_EQ(value.Value(), 0);  // nothing stored yet: the default, no failure
    int probe = -1;
    // TryGetValue reports that nothing is stored and still overwrites the output with the default:
    // -1 becomes 0.
    EXPECT_FALSE(value.TryGetValue(probe));
    EXPECT_EQ(probe, 0);

    Journal<int> journal;
    value.OnValueChange().Subscribe(journal.handler());
    EXPECT_TRUE(journal.seen.empty());

    struct Action {
        const char* what;
        std::function<void()> act;
        std::vector<int> notified;  // after the step, in total
    };
    // The steps share one asset, so each starts from the value the one before left. Setting 0
    // first notifies although Value() already read 0: an unassigned key has no stored value to be
    // equal to.
    std::vector<Action> steps = {
        {"first assignment of 0", [&] { value.SetValue(0); }, {0}},
        {"same value again", [&] { value.SetValue(0); }, {0}},
        {"Add(5)", [&] { value.Add(5); }, {0, 5}},
        {"Add(0)", [&] { value.Add(0); }, {0, 5}},
        {"Multiply(1)", [&] { value.Multiply(1); }, {0, 5}},
        {"Multiply(3)", [&] { value.Multiply(3); }, {0, 5, 15}},
        {"Set 15", [&] { value.SetValue(15); }, {0, 5, 15}},
        {"Set -2", [&] { value.SetValue(-2); }, {0, 5, 15, -2}},
        {"wrap up",
         [&] {
             // INT_MAX + 1 is expected to wrap to INT_MIN, although plain signed overflow is
             // undefined in C++. The two assignments give two notifications.
             value.SetValue(INT_MAX);
             value.Add(1);
         },
         {0, 5, 15, -2, INT_MAX, INT_MIN}},
        {"wrap multiply",
         [&] {
             // 2^30 times 4 is 2^32, whose low 32 bits are 0, so the product is stored as 0.
             value.SetValue(0x40000000);
             value.Multiply(4);
         },
         {0, 5, 15, -2, INT_MAX, INT_MIN, 0x40000000, 0}},
    };
    for (const Action& s : steps) {
        s.act();
        EXPECT_EQ(journal.seen, s.notified) << s.what;
    }
    // The probe is 0 as at the start, but now the call returns true, because a 0 is really stored.
    EXPECT_TRUE(value.TryGetValue(probe));
    EXPECT_EQ(probe, 0);
}

TEST_F(DataBankValues, KeysShareByNameOrKeepApartByIdentity) {
    IntScriptableData& a = MakeAsset<IntScriptableData>("Shared");
    IntScriptableData& b = MakeAsset<IntScriptableData>("Shared");
    Journal<int> viaA, viaB;
    a.OnValueChange().Subscribe(viaA.handler());
    b.OnValueChange().Subscribe(viaB.handler());
    // Both assets resolve to the key "Shared", so one assignment reaches the handlers subscribed
    // through either, and b.Add(1) starts from a's 7.
    a.SetValue(7);
    EXPECT_EQ(b.Value(), 7);
    b.Add(1);
    EXPECT_EQ(a.Value(), 8);
    EXPECT_EQ(viaA.seen, (std::vector<int>{7, 8}));
    EXPECT_EQ(viaB.seen, (std::vector<int>{7, 8}));
    // A float asset of the same name has its own typed value.
    FloatScriptableData& f = MakeAsset<FloatScriptableData>("Shared");
    EXPECT_EQ(f.Value(), 0.0f);

    // Not keyed by name: the asset itself is the key, shared with nobody.
    IntScriptableData& own =
        MakeAsset<IntScriptableData>("Shared", [](auto& d) { d.UseNameAsKey = false; });
    IntScriptableData& own2 =
        MakeAsset<IntScriptableData>("Shared", [](auto& d) { d.UseNameAsKey = false; });
    // KeyName() still gives the asset's name, although the name no longer selects the value.
    EXPECT_EQ(own.KeyName(), "Shared");
    EXPECT_EQ(own.Value(), 0);
    own.SetValue(99);
    EXPECT_EQ(own.Value(), 99);
    EXPECT_EQ(own2.Value(), 0);
    EXPECT_EQ(a.Value(), 8);
    EXPECT_EQ(viaA.seen.size(), 2u);
    // The provider reaches the 99 through the asset's own key; the text "Shared" would lead to the
    // 8 that a and b share.
    EXPECT_EQ(DataProvider<int>::GetValue(own.Key()), 99);
}

// An asset keeps its key from one read to the next; renaming it or switching UseNameAsKey makes
// the key again, so it reads and writes where its name (or itself) says.
TEST_F(DataBankValues, KeptKeyFollowsTheNameAndTheKeyingChoice) {
    IntScriptableData& value = MakeAsset<IntScriptableData>("Before");
    value.SetValue(3);
    value.name = "After";
    EXPECT_EQ(value.Value(), 0) << "nothing is stored under the new name yet";
    value.SetValue(5);
    EXPECT_EQ(DataProvider<int>::GetValue("After"), 5);
    // Renaming moves nothing: the 3 stays under the old name and the 5 goes under the new one.
    EXPECT_EQ(DataProvider<int>::GetValue("Before"), 3);
    EXPECT_EQ(value.Key().name(), "After");

    value.UseNameAsKey = false;
    EXPECT_EQ(value.Value(), 0) << "keyed by itself, it shares nothing with the name";
    value.SetValue(9);
    // The 9 went to the identity key, so the 5 under "After" is untouched and is read again once
    // UseNameAsKey is true.
    EXPECT_EQ(DataProvider<int>::GetValue("After"), 5);
    EXPECT_TRUE(value.Key().isIdentity());
    value.UseNameAsKey = true;
    EXPECT_EQ(value.Value(), 5);
}

TEST_F(DataBankValues, HandlerSetIsASnapshotInRegistrationOrderWithoutDuplicates) {
    IntScriptableData& value = MakeAsset<IntScriptableData>("Value");
    std::vector<std::string> calls;
    // Writes its id and the value to a shared list, so the list shows the order of the calls. With
    // leaveOnFirstCall set, it unsubscribes from inside its own notification.
    struct Listener {
        std::vector<std::string>* calls;
        std::string id;
        IntScriptableData* data;
        bool leaveOnFirstCall = false;
        void On(const int& v) {
            calls->push_back(id + ":" + std::to_string(v));
            if (leaveOnFirstCall) data->OnValueChange().Unsubscribe(this, &Listener::On);
        }
        void Other(int v) { calls->push_back(id + "-other:" + std::to_string(v)); }
    };
    Listener first{&calls, "first", &value};
    Listener leaver{&calls, "leaver", &value, true};
    Listener third{&calls, "third", &value};
    Listener late{&calls, "late", &value};

    value.OnValueChange().Subscribe(&first, &Listener::On);
    value.OnValueChange().Subscribe(&first, &Listener::On);     // same target and method: one entry
    value.OnValueChange().Subscribe(&first, &Listener::Other);  // another method: a second entry
    value.OnValueChange().Subscribe(&leaver, &Listener::On);
    value.OnValueChange().Subscribe(&third, &Listener::On);
    // A lambda with an explicit identity, subscribed twice, plus one that subscribes `late`.
    Handler<const int&> adder(
        &late, 1, [&](const int&) { value.OnValueChange().Subscribe(&late, &Listener::On); });
    // A lambda cannot be compared, so the handler carries an identity, here the pair of &late and
    // 1. Its body changes the handler list while a notification is running.
    value.OnValueChange() += adder;
    // The pair is the same as adder's, so this handler is dropped and the first body stays; a
    // replacement would reach FAIL(). The six entries are then the asset's mirror, the two methods
    // of first, leaver, third and adder.
    value.OnValueChange() += Handler<const int&>(&late, 1, [](const int&) { FAIL(); });
    // The mirror handler of the asset plus the six entries above.
    EXPECT_EQ(value.OnValueChange().HandlerCount(), 6u);

    // The run works on the list as it was at the start, so third is not skipped when the leaver
    // removes itself, and late is not called yet.
    value.SetValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "first-other:1", "leaver:1", "third:1"}))
        << "the leaver is called this time; late joins only for the next notification";
    calls.clear();
    // The adder subscribes late once more during this run, but that entry exists already, so late
    // is called once.
    value.SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:2", "first-other:2", "third:2", "late:2"}));

    value.OnValueChange().Unsubscribe(&first, &Listener::Other);
    value.OnValueChange().Unsubscribe(&first, &Listener::Other);  // absent: nothing happens
    calls.clear();
    value.SetValue(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:3", "third:3", "late:3"}));
}

TEST_F(DataBankValues, FailingHandlerStopsTheRestAndPropagatesWithTheValueStored) {
    IntScriptableData& value = MakeAsset<IntScriptableData>("Value");
    Journal<int> before, after;
    value.OnValueChange().Subscribe(before.handler());
    // Sits between the two journals, so the exception shows which side of the list still runs.
    value.OnValueChange() += Handler<const int&>(&value, 7, [](const int& v) {
        if (v == 13) throw engine::NullReferenceError("unlucky");
    });
    value.OnValueChange().Subscribe(after.handler());

    // The value is stored before the handlers run, and the exception does not roll it back.
    EXPECT_THROW(value.SetValue(13), engine::NullReferenceError);
    EXPECT_EQ(value.Value(), 13);
    EXPECT_EQ(before.seen, (std::vector<int>{13}));
    EXPECT_TRUE(after.seen.empty());
    // The exception removes no subscription: 14 reaches the last handler, whose journal then holds
    // 14 alone, without the missed 13.
    value.SetValue(14);
    EXPECT_EQ(after.seen, (std::vector<int>{14}));
}

TEST_F(DataBankValues, NestedAssignmentRunsInsideTheOuterOne) {
    IntScriptableData& value = MakeAsset<IntScriptableData>("Value");
    std::vector<std::string> calls;
    // The first handler clamps negative values by assigning again; the second sees each
    // notification's own value, the nested one first.
    value.OnValueChange() += Handler<const int&>(&calls, 1, [&](const int& v) {
        calls.push_back("clamp " + std::to_string(v));
        if (v < 0) value.SetValue(0);
    });
    value.OnValueChange() += Handler<const int&>(
        &calls, 2, [&](const int& v) { calls.push_back("see " + std::to_string(v)); });
    // The outer call stores -4 and calls clamp, which assigns 0. That inner call runs through both
    // handlers before the outer one goes on to "see" with its own -4. The second handler thus
    // receives -4 last, while the store holds 0.
    value.SetValue(-4);
    EXPECT_EQ(calls, (std::vector<std::string>{"clamp -4", "clamp 0", "see 0", "see -4"}));
    EXPECT_EQ(value.Value(), 0);
}

TEST_F(DataBankValues, TextReferencesRefuseEmptyOverAStoredText) {
    StringScriptableData& text = MakeAsset<StringScriptableData>("Label");
    Journal<NullableString> journal;
    text.OnValueChange().Subscribe(journal.handler());
    EXPECT_EQ(text.Value(), std::nullopt);

    struct Case {
        NullableString assigned;
        NullableString stored;
        bool notifies;
    };
    // The cases run on one asset, so each depends on what the previous one left. The first two
    // show that an empty reference notifies even when it changes nothing, unlike a repeated text.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, true},  // first assignment, even of an empty reference
        {std::nullopt, std::nullopt, true},  // over a stored empty reference: always stored
        {"abc", "abc", true},
        {std::nullopt, "abc", false},             // empty over a text: refused
        {std::string("ab") + "c", "abc", false},  // texts compare by content
        {"", "", true},                           // "" is a text, not an empty reference
        {std::nullopt, "", false},
    };
    size_t expectedCalls = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        text.SetValue(cases[i].assigned);
        // The bool adds 1 or 0, giving the total of notifications expected so far.
        expectedCalls += cases[i].notifies;
        EXPECT_EQ(text.Value(), cases[i].stored) << "case " << i;
        EXPECT_EQ(journal.seen.size(), expectedCalls) << "case " << i;
    }
    // In these checks the answer follows the stored value, not the new one: over a stored text an
    // empty assignment gives false, while over the empty reference stored under "Empty" even "x"
    // gives true. For int it is false.
    EXPECT_FALSE(DataProvider<NullableString>::IsNullAssignment(text.Key(), std::nullopt));
    DataProvider<NullableString>::SetValue("Empty", std::nullopt);
    EXPECT_TRUE(DataProvider<NullableString>::IsNullAssignment("Empty", "x"));
    EXPECT_FALSE(DataProvider<int>::IsNullAssignment("Empty", 1));

    // Object references: a destroyed target reads as an empty reference.
    TransformScriptableData& target = MakeAsset<TransformScriptableData>("Target");
    engine::SceneObject& a = Create("A");
    engine::SceneObject& b = Create("B");
    target.SetValue(&a);
    // Refused like an empty text over a text, since a still exists.
    target.SetValue(nullptr);
    EXPECT_EQ(target.Value().get(), &a);
    engine.DestroyImmediate(a);
    EXPECT_FALSE(target.Value());
    // The reference to the destroyed object counts as empty, and a live object is accepted over
    // it.
    target.SetValue(&b);
    EXPECT_EQ(target.Value().get(), &b);
}

TEST_F(DataBankValues, FloatEqualityIsTheValueTypesOwn) {
    FloatScriptableData& f = MakeAsset<FloatScriptableData>("Speed");
    Journal<float> journal;
    f.OnValueChange().Subscribe(journal.handler());
    // Five of the nine calls notify, with 1.5, 3, 2, NaN and -0. Adding 0 and multiplying by 1
    // give the stored value again and are dropped.
    f.SetValue(1.5f);
    f.Add(0.0f);
    f.Multiply(1);
    f.Multiply(2.0f);
    f.Add(-1.0f);
    f.SetValue(NAN);
    f.SetValue(NAN);  // NaN equals NaN for the value type: no second notification
    f.SetValue(-0.0f);
    f.SetValue(0.0f);  // 0 equals -0
    ASSERT_EQ(journal.seen.size(), 5u);
    EXPECT_EQ(journal.seen[0], 1.5f);
    EXPECT_EQ(journal.seen[1], 3.0f);
    EXPECT_EQ(journal.seen[2], 2.0f);
    // NaN is unequal to itself under ==, so EXPECT_EQ could not check this entry.
    EXPECT_TRUE(std::isnan(journal.seen[3]));
    // This entry is the -0; == takes it as equal to 0, so the sign is not checked.
    EXPECT_EQ(journal.seen[4], 0.0f);
}

TEST_F(DataBankValues, PreprocessorsRunInOrderBeforeTheComparison) {
    ClampNegative& clamp = MakeAsset<ClampNegative>("Clamp");
    AddOne& addOne = MakeAsset<AddOne>("AddOne");
    // The clamp is put in the list before the asset loads, because loading is what registers it
    // for the key.
    IntScriptableData& value = MakeAsset<IntScriptableData>(
        "Clamped", [&](IntScriptableData& d) { d._preprocessors = {&clamp}; });
    Journal<int> journal;
    value.OnValueChange().Subscribe(journal.handler());
    // The handler is given the clamped 0, not the -5, and is called because nothing was stored
    // before.
    value.SetValue(-5);
    EXPECT_EQ(value.Value(), 0);
    value.SetValue(-5);  // preprocessed to the stored 0: nobody notified
    value.SetValue(0);
    EXPECT_EQ(journal.seen, (std::vector<int>{0}));

    // Loading again keeps each of the asset's preprocessors once, in the asset's order, after
    // any other registered for the key.
    Preprocessors<int>::AddPreprocessor(value.Key(), addOne);
    value._preprocessors = {&clamp, &addOne};
    value.LoadPreprocessors();
    value.LoadPreprocessors();
    const auto& list = Preprocessors<int>::GetPreprocessors(value.Key());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), &clamp);
    EXPECT_EQ(list[1].get(), &addOne);
    // -3 becomes 0 and then 1; in the other order it would become -2 and then 0, so the 1 proves
    // the order.
    value.SetValue(-3);  // clamp, then +1
    EXPECT_EQ(value.Value(), 1);
    // Accessors of the key go through the same preprocessors.
    IntDataAccessor accessor("Clamped");
    // -10 also ends as 1, which is stored already, so the journal gets no further entry.
    accessor.SetValue(-10);
    EXPECT_EQ(accessor.Value(), 1);
    EXPECT_EQ(journal.seen, (std::vector<int>{0, 1}));

    Preprocessors<int>::RemovePreprocessor(value.Key(), clamp);
    Preprocessors<int>::RemovePreprocessor(value.Key(), addOne);
    EXPECT_FALSE(Preprocessors<int>::HasPreprocessor(value.Key()));
    value.SetValue(-3);
    EXPECT_EQ(value.Value(), -3);
}

TEST_F(DataBankValues, InitialisationAssignsAtLoadLikeAnyOtherSet) {
    struct Case {
        const char* what;
        std::optional<int> storedBefore;
        std::vector<int> notifiedAtLoad;
    };
    // Loading assigns 10 by the normal path: it replaces a stored 3 and notifies, but over a
    // stored 10 the no-change rule applies and nobody is told.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, {10}},
        {"another value stored", 3, {10}},
        {"the initial value stored", 10, {}},
    };
    for (const Case& c : cases) {
        game::DataBank::ClearAllStoresForTests();
        // Written before the journal is registered, so the journal holds just what loading sends.
        if (c.storedBefore) DataProvider<int>::SetValue("PlayerValue", *c.storedBefore);
        Journal<int> journal;
        // Registered by key, because the initial value is assigned while MakeAsset runs, before
        // the test has an asset to subscribe through.
        DataProvider<int>::RegisterOnValueChange("PlayerValue", journal.handler());
        IntScriptableData& value = MakeAsset<IntScriptableData>("PlayerValue", [](auto& d) {
            d._initialisation = std::make_shared<DefaultIntInitialisation>(10);
        });
        EXPECT_EQ(value.Value(), 10) << c.what;
        EXPECT_EQ(journal.seen, c.notifiedAtLoad) << c.what;
    }
    // Without an initialisation, loading leaves the stored value alone.
    DataProvider<int>::SetValue("Kept", 4);
    EXPECT_EQ(MakeAsset<IntScriptableData>("Kept").Value(), 4);
    EXPECT_EQ(
        MakeAsset<TransformScriptableData>(
            "Nobody",
            [](auto& d) { d._initialisation = std::make_shared<DefaultTransformInitialisation>(); })
            .Value(),
        nullptr);
}

TEST_F(DataBankValues, AccessorsFailOnUnassignedKeysAndShareAssetValues) {
    IntDataAccessor accessor("Coins");
    // Left unloaded, so that no load step can touch the key before the accessor reads it.
    IntScriptableData& asset = MakeUnloadedAsset<IntScriptableData>("Coins");
    {
        // The accessor and the provider throw when nothing is stored under the name, while the
        // asset answers with the default. TryGetValue does not throw; it returns false and resets
        // the output from 5 to 0.
        EXPECT_THROW((void)accessor.Value(), engine::KeyNotFoundError);
        EXPECT_THROW((void)static_cast<int>(accessor), engine::KeyNotFoundError);
        EXPECT_THROW((void)DataProvider<int>::GetValue("Coins"), engine::KeyNotFoundError);
        int out = 5;
        EXPECT_FALSE(accessor.TryGetValue(out));
        EXPECT_EQ(out, 0);
        EXPECT_EQ(asset.Value(), 0);
    }
    Journal<int> journal;
    accessor.OnValueChange().Subscribe(journal.handler());
    // Accessor and asset meet at the key "Coins", so an assignment through either one reaches the
    // handler subscribed through the accessor.
    asset.SetValue(30);
    EXPECT_EQ(static_cast<int>(accessor), 30);
    EXPECT_EQ(accessor.ToString(), "30");
    accessor.SetValue(31);
    EXPECT_EQ(asset.Value(), 31);
    EXPECT_EQ(journal.seen, (std::vector<int>{30, 31}));
    accessor.OnValueChange().Unsubscribe(journal.handler());
    asset.SetValue(32);
    EXPECT_EQ(journal.seen.size(), 2u);
    // The same name with another value type is another value.
    FloatDataAccessor floats("Coins");
    EXPECT_THROW((void)floats.Value(), engine::KeyNotFoundError);
}

TEST_F(DataBankValues, RawMirrorBoxesEveryTypedChangeOfALoadedAsset) {
    IntScriptableData& value = MakeAsset<IntScriptableData>("Score");
    std::vector<std::string> calls;
    Journal<BoxedValue> raw;
    value.OnRawValueChange().Subscribe(raw.handler());
    value.OnValueChange() += Handler<const int&>(&calls, 0, [&](const int& v) {
        // The mirror was subscribed at load, so it ran before this handler.
        calls.push_back("typed " + std::to_string(v) + " raw " + std::to_string(raw.seen.size()));
    });
    value.SetValue(12);
    // The repeated 12 is dropped as no change, so the mirror is not called either.
    value.SetValue(12);
    value.Add(-2);
    EXPECT_EQ(calls, (std::vector<std::string>{"typed 12 raw 1", "typed 10 raw 2"}));
    ASSERT_EQ(raw.seen.size(), 2u);
    EXPECT_EQ(raw.seen[0], BoxedValue(12));
    EXPECT_EQ(raw.seen[1].ToString(), "10");
    EXPECT_EQ(value.RawValue(), BoxedValue(10));
    EXPECT_EQ(value.ToString(), "10");
    EXPECT_EQ(value.GetValueType(), std::type_index(typeid(int)));
    // The box is also stored under the same name as a value of type BoxedValue, apart from the
    // int.
    EXPECT_EQ(DataProvider<BoxedValue>::GetValue("Score"), BoxedValue(10));

    // An asset that was never loaded has no mirror: raw subscribers hear nothing.
    FloatScriptableData& unloaded = MakeUnloadedAsset<FloatScriptableData>("Unloaded");
    Journal<BoxedValue> silent;
    unloaded.OnRawValueChange().Subscribe(silent.handler());
    // The typed value is stored, but nothing passes it on to the raw handlers. TryGetRawValue
    // still finds it, so reading a raw value does not need the mirror.
    unloaded.SetValue(2.5f);
    EXPECT_TRUE(silent.seen.empty());
    BoxedValue boxed;
    EXPECT_TRUE(unloaded.TryGetRawValue(boxed));
    EXPECT_EQ(boxed.ToString(), "2.5");

    // Boxes compare by kind and value.
    EXPECT_NE(BoxedValue(1), BoxedValue(1.0f));
    // An empty text reference compares equal to a box that holds nothing.
    EXPECT_EQ(BoxedValue(NullableString{}), BoxedValue());
    EXPECT_EQ(BoxedValue(std::string("a")), BoxedValue("a"));
    struct TextCase {
        BoxedValue value;
        const char* text;
    };
    // Floats print in a short form: 0.1f gives 0.1, not 0.100000001. 1e15 takes an exponent while
    // -0.00025 does not, and vector components have two decimals.
    for (const TextCase& c :
         std::vector<TextCase>{{BoxedValue(true), "True"},
                               {BoxedValue(0.1f), "0.1"},
                               {BoxedValue(1e15f), "1E+15"},
                               {BoxedValue(123456.7f), "123456.7"},
                               {BoxedValue(-0.00025f), "-0.00025"},
                               {BoxedValue(engine::Vector2(1, 2.5f)), "(1.00, 2.50)"},
                               {BoxedValue(), ""}})
        EXPECT_EQ(c.value.ToString(), c.text);
}

TEST_F(DataBankValues, ScriptableEventsNotifyByNameOnly) {
    // Events ignore UseNameAsKey: even with it off, this event shares its handlers with the twin
    // through the name.
    ScriptableEvent& fired =
        MakeAsset<ScriptableEvent>("LevelWon", [](auto& e) { e.UseNameAsKey = false; });
    ScriptableEvent& twin = MakeAsset<ScriptableEvent>("LevelWon");
    int invoked = 0, raw = 0;
    Handler<> count(&invoked, 0, [&] { ++invoked; });
    fired.OnInvoked().Subscribe(count);
    twin.OnInvoked().Subscribe(count);  // same key (the name) and handler: one entry
    // The two plain Invoke() calls below carry no value and do not reach this raw handler, so raw
    // stays 0.
    fired.OnRawInvoked() += Handler<const BoxedValue&>(&raw, 0, [&](const BoxedValue&) { ++raw; });
    twin.Invoke();
    fired.Invoke();
    // Two invocations of one shared entry give 2; two separate entries would give 4.
    EXPECT_EQ(invoked, 2);
    EXPECT_EQ(raw, 0);

    // A typed event notifies its typed handlers, then the raw ones.
    IntScriptableEvent& swiped = MakeAsset<IntScriptableEvent>("LevelWon");
    std::vector<std::string> order;
    swiped.OnInvoked() += Handler<const int&>(
        &order, 0, [&](const int& v) { order.push_back("typed " + std::to_string(v)); });
    swiped.OnRawInvoked() += Handler<const BoxedValue&>(
        &order, 0, [&](const BoxedValue& v) { order.push_back("raw " + v.ToString()); });
    // This event is named "LevelWon" too, so its raw step also calls the raw handler subscribed
    // through fired and brings raw to 1. The untyped handlers are not called: invoked is still 2
    // at the end.
    swiped.Invoke(3);
    EXPECT_EQ(order, (std::vector<std::string>{"typed 3", "raw 3"}));
    EXPECT_EQ(raw, 1);

    // Drops the handlers of the untyped events, so the next Invoke() finds nobody and the count
    // stays at 2.
    EventProvider<>::Initialise();
    fired.Invoke();
    EXPECT_EQ(invoked, 2);
}

TEST_F(DataBankValues, StartUpForgetsEventHandlersAndLoadsBlackboards) {
    // Loading assigns 10 at once and the test overwrites it with 55, so a 10 after the boot comes
    // from a second load.
    IntScriptableData& value = MakeAsset<IntScriptableData>("StartValue", [](auto& d) {
        d._initialisation = std::make_shared<DefaultIntInitialisation>(10);
    });
    // Has an initial value as well but is on no blackboard, so the boot does not load it again and
    // its 66 stays.
    IntScriptableData& unlisted = MakeAsset<IntScriptableData>("Unlisted", [](auto& d) {
        d._initialisation = std::make_shared<DefaultIntInitialisation>(1);
    });
    IntScriptableData& gone = MakeAsset<IntScriptableData>("Gone");
    Blackboard& board = MakeAsset<Blackboard>("Board", [&](Blackboard& b) {
        // Start-up has to pass over the null entry and the asset removed below, and still load
        // value.
        b.dataKeys = {&value, nullptr, &gone};
    });
    RemoveAsset(gone);  // a listed asset that no longer exists
    (void)board;
    ScriptableEvent& event = MakeAsset<ScriptableEvent>("Tap");
    int taps = 0;
    event.OnInvoked() += Handler<>(&taps, 0, [&] { ++taps; });
    value.SetValue(55);
    unlisted.SetValue(66);

    RegisterFrameworkStartupHooks();
    RegisterFrameworkStartupHooks();  // once only
    bool sceneBuilt = false;
    // The check runs inside the scene's build function, so it shows the order of events and not
    // just the end result; sceneBuilt proves that the function ran.
    engine.SetBuildList({{"first", [&](engine::Engine&) {
                              sceneBuilt = true;
                              EXPECT_EQ(value.Value(), 10) << "loaded before the first scene";
                          }}});
    engine.Boot(0);
    EXPECT_TRUE(sceneBuilt);
    EXPECT_EQ(value.Value(), 10);
    EXPECT_EQ(unlisted.Value(), 66);
    // The handler subscribed before the boot is forgotten, so this invocation is not counted.
    event.Invoke();
    EXPECT_EQ(taps, 0);
}

}  // namespace
