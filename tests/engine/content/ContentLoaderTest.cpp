/*
 * Feeds ContentLoader small JSON documents, mostly inline, and checks the objects they build or
 * the problems reported for them. Two registries decide which types the content may name: one
 * holds the local structs below, the other the engine's and the sample types. Tests load sources
 * into an AssetLibrary, then look assets up there or put a found scene on the engine's build list
 * and search its objects. Failure tests read the loader's problem list instead. Line numbers in
 * those problems are checked too, so the line breaks inside the JSON literals must stay where they
 * are.
 */
#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ContentProblems.h"
#include "EngineFixture.h"
#include "EngineSampleContent.h"
#include "SampleComponents.h"
#include "engine/content/ContentChecks.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
using testing_support::AllProblems;
using testing_support::EngineTest;

namespace {
// ADD must stay first: one test passes a plain 0 through an ActionList<int> and expects it to
// arrive as ADD.
enum class Mode { ADD, SUB };

// The defaults show through when content leaves a field out: {"amount": 2} decodes to ADD and 2.
struct Params {
    Mode mode = Mode::ADD;
    int amount = 0;
};

// A field type the engine knows nothing of, given a codec by specialisation the way the
// animation curve gets one.
struct Curve {
    std::vector<Vector2> keys;
};

// Carries fields of many kinds, so that one asset can exercise their codecs. The two counters
// after onUse are not registered as fields, so content can't set them; they change only through
// OnLoaded and the Use operation.
struct Kitchen : Asset {
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    Mode mode = Mode::ADD;
    Color tint, hex;
    Vector2 v2;
    Vector3 v3;
    Quaternion rotation;
    std::vector<int> list;
    std::vector<Params> params;
    Params one;
    Curve curve;
    Ref<Kitchen> other;
    Ref<Prefab> prefab;
    ActionList<int> onUse;

    // Counted rather than flagged, so a test can tell a single OnLoaded call from a repeated one.
    int loaded = 0;
    // A running sum, which lets one number prove that several actions arrived, each with its own
    // argument.
    int used = 0;
    void OnLoaded() override { ++loaded; }
    void Use(int n) { used += n; }
};

// The target of most wiring tests. said and mode are left out of the registration, so a changed
// value there can only have come from an operation and not from decoded fields.
struct Counter : Component {
    int count = 0;
    int step = 1;
    std::string said;
    Ref<Counter> peer;
    Ref<SceneObject> anchor;
    void Bump() { count += step; }
    void Add(int n) { count += n; }
    void Say(const std::string& s) { said = s; }
    Mode mode = Mode::ADD;
    // Multiplies as float, then cuts the product towards zero: 3 times 2.5 is 7.5 and adds 7.
    void AddScaled(int n, float factor) {
        count += static_cast<int>(static_cast<float>(n) * factor);
    }
    void SetMode(Mode m) { mode = m; }
};

// One list that is invoked without an argument and one that passes an int, so entries can be tried
// both with a fixed argument and with the one handed over at the call.
struct Trigger : Component {
    ActionList<> onFire;
    ActionList<int> onValue;
};

// A component that can't work without its counter, and a record that can't without its name.
struct Tag {
    std::string name;
    int weight = 0;
};
// Only left is registered as required; right may be missing or null. Each tag needs its name,
// which puts a required field inside a record inside a list.
struct Pairing : Component {
    Ref<Counter> left;
    Ref<Counter> right;
    std::vector<Tag> tags;
};
// Lists with and without the entry rules.
struct Roster : Component {
    std::vector<Ref<Counter>> members;  // no empty entry, none twice
    std::vector<Ref<Counter>> seats;    // no empty entry
    std::vector<Ref<Counter>> loose;
};
}  // namespace

// A specialisation of an engine template can't be written inside the unnamed namespace, which is
// why that namespace closes above and reopens below. It also has to come before Registry(), whose
// registration of Kitchen::curve uses this codec.
template <>
struct engine::Codec<Curve> {
    static void Decode(const Json& v, Curve& out, DecodeContext& ctx) {
        // Passing the work to the list codec makes a curve in JSON a bare list of pairs, such as
        // [[0, 0], [1, 2]], with no object around it.
        Codec<std::vector<Vector2>>::Decode(v, out.keys, ctx);
    }
};

namespace {
// Builds the registry on the first call and hands the same one to every later caller. The static
// bool is there only so that its initialiser runs once; a second run would register the same types
// into r again.
TypeRegistry& Registry() {
    static TypeRegistry r;
    static bool once = [] {
        r.AddEnum<Mode>("Mode", {{"ADD", Mode::ADD}, {"SUB", Mode::SUB}});
        r.AddRecord<Params>("Params").Field("mode", &Params::mode).Field("amount", &Params::amount);
        r.AddAsset<Kitchen>("Kitchen")
            .Field("flag", &Kitchen::flag)
            .Field("count", &Kitchen::count)
            .Field("big", &Kitchen::big)
            .Field("ratio", &Kitchen::ratio)
            .Field("precise", &Kitchen::precise)
            .Field("label", &Kitchen::label)
            .Field("mode", &Kitchen::mode)
            .Field("tint", &Kitchen::tint)
            .Field("hex", &Kitchen::hex)
            .Field("v2", &Kitchen::v2)
            .Field("v3", &Kitchen::v3)
            .Field("rotation", &Kitchen::rotation)
            .Field("list", &Kitchen::list)
            .Field("params", &Kitchen::params)
            .Field("one", &Kitchen::one)
            .Field("curve", &Kitchen::curve)
            .Field("other", &Kitchen::other)
            .Field("prefab", &Kitchen::prefab)
            .Field("onUse", &Kitchen::onUse)
            .Operation("Use", &Kitchen::Use);
        // Operations are registered with differing shapes: no argument, one, two, an enumeration,
        // and a free function in place of a member. The wiring tests and the argument error tests
        // name them by these strings.
        r.AddComponent<Counter>("Counter")
            .Field("count", &Counter::count)
            .Field("step", &Counter::step)
            .Field("peer", &Counter::peer)
            .Field("anchor", &Counter::anchor)
            .Operation("Bump", &Counter::Bump)
            .Operation("Add", &Counter::Add)
            .Operation("Say", &Counter::Say)
            .Operation("AddScaled", &Counter::AddScaled)
            .Operation("SetMode", &Counter::SetMode)
            .Operation(
                "SetModeAndAdd", +[](Counter& c, Mode m, int n) {
                    // The plus sign before the lambda turns it into a plain function pointer,
                    // whose signature spells out the component type and both argument types. The
                    // component comes in as the first parameter because there is no member
                    // function to bind.
                    c.SetMode(m);
                    c.Add(n);
                });
        // Required applies to the field named just before it, so name is required here while
        // weight stays optional. Moving the call along the chain would change which field it
        // governs.
        r.AddRecord<Tag>("Tag").Field("name", &Tag::name).Required().Field("weight", &Tag::weight);
        r.AddComponent<Pairing>("Pairing")
            .Field("left", &Pairing::left)
            .Required()
            .Field("right", &Pairing::right)
            .Field("tags", &Pairing::tags);
        // The rules attach to the preceding field: members gets both, seats only the one against
        // empty entries, and loose none. Comparing the three shows that each rule works on its
        // own.
        r.AddComponent<Roster>("Roster")
            .Field("members", &Roster::members)
            .NoEmptyEntries()
            .DistinctEntries()
            .Field("seats", &Roster::seats)
            .NoEmptyEntries()
            .Field("loose", &Roster::loose);
        r.AddComponent<Trigger>("Trigger")
            .Field("onFire", &Trigger::onFire)
            .Field("onValue", &Trigger::onValue);
        return true;
    }();
    (void)once;
    return r;
}

// Kept apart from Registry() because the malformed files and the sample content name sample types
// such as Spinner. The comma expression runs both registrations in order and yields true, so they
// happen once, on the first call.
TypeRegistry& DemoRegistry() {
    static TypeRegistry r;
    static bool once = (RegisterEngineTypes(r), testing_support::RegisterSampleTypes(r), true);
    (void)once;
    return r;
}

const std::filesystem::path kMalformed =
    std::filesystem::path(PUPLINE_ENGINE_FIXTURES) / "malformed";

// Keeps only the last part of the path as the source's name, so a problem's file can be compared
// directly with the bare name in a test case. A file that can't be opened gives an empty text
// here, and the failure then shows up in the loader's result.
ContentSource ReadSource(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return {file.filename().string(), text.str()};
}

// Uses Counter, so it only loads through a loader built on Registry().
const char* kBoxTemplate = R"({"template": {"name": "Box", "components": [{"type": "Counter"}]}})";
}  // namespace

// library is declared before loader, since the loader is constructed with it. Tests that need a
// clean slate for each case make their own pair instead of using these two.
class ContentLoaderTest : public EngineTest {
protected:
    AssetLibrary library;
    ContentLoader loader{Registry(), library, {.logProblems = false}};
};

TEST_F(ContentLoaderTest, AssetWithEveryKindOfFieldLoads) {
    // The number for big doesn't fit in 32 bits. Plain is referenced before it is defined, and Box
    // sits in a source listed after this one, so references must resolve whatever the order of
    // assets and files.
    const char* assets = R"({"assets": [
      {"type": "Kitchen", "name": "Full", "fields": {
        "flag": true, "count": -3, "big": 9000000000, "ratio": 0.25, "precise": 2.5,
        "label": "hi", "mode": "SUB",
        "tint": [1, 0.5, 0], "hex": "#FF000080",
        "v2": [1, 2], "v3": [1, 2, 3], "rotation": [0, 90, 0],
        "list": [4, 5, 6],
        "params": [{"mode": "SUB", "amount": 7}, {"amount": 2}],
        "one": {"amount": 11},
        "curve": [[0, 0], [1, 2]],
        "other": {"asset": "Plain"},
        "prefab": {"prefab": "Box"},
        "onUse": [{"target": {"asset": "Plain"}, "op": "Use"},
                  {"target": {"asset": "Plain"}, "op": "Use", "arg": 100}]
      }},
      {"type": "Kitchen", "name": "Plain"}
    ]})";
    ASSERT_TRUE(loader.Load({{"assets.json", assets}, {"box.json", kBoxTemplate}}))
        << AllProblems(loader);

    auto* full = library.Find<Kitchen>("Full");
    auto* plain = library.Find<Kitchen>("Plain");
    ASSERT_TRUE(full && plain);
    EXPECT_TRUE(full->flag);
    EXPECT_EQ(full->count, -3);
    EXPECT_EQ(full->big, 9000000000LL);
    EXPECT_FLOAT_EQ(full->ratio, 0.25f);
    EXPECT_DOUBLE_EQ(full->precise, 2.5);
    EXPECT_EQ(full->label, "hi");
    EXPECT_EQ(full->mode, Mode::SUB);
    // Three components were given, so alpha must come out as 1.
    EXPECT_EQ(full->tint, Color(1, 0.5f, 0, 1));
    // Eight hex digits carry alpha last: FF is 255, and 80 is 128.
    EXPECT_EQ(full->hex, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(full->v2, Vector2(1, 2));
    EXPECT_EQ(full->v3, Vector3(1, 2, 3));
    EXPECT_EQ(full->rotation, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(full->list, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(full->params.size(), 2u);
    EXPECT_EQ(full->params[0].mode, Mode::SUB);
    EXPECT_EQ(full->params[0].amount, 7);
    // The second entry gave only an amount, so the mode has to be the struct's default.
    EXPECT_EQ(full->params[1].mode, Mode::ADD);
    EXPECT_EQ(full->one.amount, 11);
    ASSERT_EQ(full->curve.keys.size(), 2u);
    EXPECT_EQ(full->curve.keys[1], Vector2(1, 2));
    EXPECT_EQ(full->other.get(), plain);
    EXPECT_EQ(full->prefab.get(), loader.FindPrefab("Box"));
    // Plain was referenced from three places in Full, yet both assets must see OnLoaded exactly
    // once.
    EXPECT_EQ(full->loaded, 1);
    EXPECT_EQ(plain->loaded, 1);

    full->onUse.Invoke(5);  // the first target takes the invoke's argument, the second its own
    // Both entries target Plain: 5 from the call plus the fixed 100 gives 105.
    EXPECT_EQ(plain->used, 105);
}

TEST_F(ContentLoaderTest, TemplateInstancesGetOverridesAndReferencesIntoTheirOwnCopy) {
    // The ids a, b and tip belong to the template. The root's counter points at a component and an
    // object further down, both defined after it, so these references must be resolved again
    // within every copy made.
    const char* pair = R"({"template": {
      "name": "Pair",
      "components": [{"type": "Counter", "id": "a", "fields": {"peer": {"ref": "b"}, "anchor": {"ref": "tip"}}}],
      "children": [
        {"name": "Tip", "id": "tip", "tag": "Tip", "layer": 3, "transform": {"position": [0, 1, 0]},
         "components": [{"type": "Counter", "id": "b", "fields": {"step": 2}}]}
      ]}})";
    // References written in the scene, overrides included, use the scene's ids: watcher is defined
    // two entries later, and second/b reaches into the instance with the id second. That instance
    // has no name of its own.
    const char* scene = R"({"scene": "Pairs", "objects": [
      {"prefab": "Pair", "name": "First", "id": "first", "transform": {"position": [5, 0, 0]},
       "overrides": {"a": {"step": 5}, "b": {"peer": {"ref": "watcher"}}}},
      {"prefab": "Pair", "id": "second"},
      {"name": "Watcher", "components": [{"type": "Counter", "id": "watcher", "fields": {"peer": {"ref": "second/b"}}}]}
    ]})";
    ASSERT_TRUE(loader.Load({{"pair.json", pair}, {"pairs.json", scene}})) << AllProblems(loader);
    ASSERT_NE(loader.FindScene("Pairs"), nullptr);
    engine.SetBuildList({*loader.FindScene("Pairs")});
    engine.LoadSceneNow(0);

    SceneObject* first = engine.Find("First");
    // The unnamed instance keeps the name of the template's root, so it is found as Pair.
    SceneObject* second = engine.Find("Pair");
    SceneObject* watcher = engine.Find("Watcher");
    ASSERT_TRUE(first && second && watcher);
    EXPECT_EQ(first->transform().position(), Vector3(5, 0, 0));
    // Each copy's references are compared with that copy's own Tip, so a pointer left on the
    // template or on the other instance would fail here.
    for (SceneObject* copy : {first, second}) {
        auto* a = copy->GetComponent<Counter>();
        Transform* tip = copy->transform().Find("Tip");
        ASSERT_TRUE(a && tip);
        EXPECT_EQ(a->peer.get(), tip->object().GetComponent<Counter>()) << copy->name;
        EXPECT_EQ(a->anchor.get(), &tip->object()) << copy->name;
        EXPECT_EQ(tip->object().tag, "Tip");
        EXPECT_EQ(tip->object().layer, 3);
        EXPECT_EQ(tip->localPosition(), Vector3(0, 1, 0));
    }
    EXPECT_EQ(first->GetComponent<Counter>()->step, 5);
    // Only the first instance overrides step. The 1 here is Counter's default, which shows that
    // the override did not leak into the template or its other copies.
    EXPECT_EQ(second->GetComponent<Counter>()->step, 1);
    Counter* firstB = first->transform().Find("Tip")->object().GetComponent<Counter>();
    EXPECT_EQ(firstB->step, 2);  // the template's own value stays where not overridden
    EXPECT_EQ(firstB->peer.get(), watcher->GetComponent<Counter>());
    EXPECT_EQ(watcher->GetComponent<Counter>()->peer.get(),
              second->transform().Find("Tip")->object().GetComponent<Counter>());

    // Instantiating from code builds yet another self-contained copy.
    SceneObject& third = engine.Instantiate(*loader.FindPrefab("Pair"));
    EXPECT_EQ(third.GetComponent<Counter>()->peer.get(),
              third.transform().Find("Tip")->object().GetComponent<Counter>());
}

TEST_F(ContentLoaderTest, AnInstanceOwnActiveSettingWinsOverItsTemplates) {
    // Lamp starts inactive, with one inactive child and one active. Pole nests a Lamp and switches
    // it on, so the setting is tried both on an instance in a scene and on one inside another
    // template.
    const char* lamp = R"({"template": {"name": "Lamp", "active": false, "children": [
      {"name": "Bulb", "active": false}, {"name": "Shade", "components": [{"type": "Counter"}]}]}})";
    const char* post = R"({"template": {"name": "Post"}})";
    const char* pole = R"({"template": {"name": "Pole", "children": [
      {"prefab": "Lamp", "name": "Top", "active": true}]}})";
    const char* scene = R"({"scene": "Street", "objects": [
      {"prefab": "Lamp", "name": "On", "active": true},
      {"prefab": "Lamp", "name": "Off"},
      {"prefab": "Post", "name": "Down", "active": false},
      {"prefab": "Pole", "name": "Pole"},
      {"prefab": "Pole", "name": "Dark", "active": false}
    ]})";
    const std::vector<ContentSource> sources = {
        {"lamp.json", lamp}, {"post.json", post}, {"pole.json", pole}, {"street.json", scene}};
    ASSERT_TRUE(loader.Load(sources)) << AllProblems(loader);
    engine.SetBuildList({*loader.FindScene("Street")});
    engine.LoadSceneNow(0);

    // activeSelf is the object's own setting; activeInHierarchy also needs every ancestor to be
    // active.
    struct Case {
        const char* path;
        bool activeSelf, activeInHierarchy;
    };
    // Dark/Top shows the difference: Pole set it active, so its own flag is true, but its parent
    // Dark is off, so it isn't active in the hierarchy. On/Bulb stays off because activating the
    // instance's root leaves the children's own settings alone.
    const Case cases[] = {
        {"On", true, true},        {"On/Bulb", false, false},       {"On/Shade", true, true},
        {"Off", false, false},     {"Off/Shade", true, false},      {"Down", false, false},
        {"Pole/Top", true, true},  {"Pole/Top/Bulb", false, false}, {"Dark", false, false},
        {"Dark/Top", true, false}, {"Dark/Top/Shade", true, false},
    };
    // Walks the scene's roots itself, because engine.Find doesn't return objects that are
    // inactive. The part before the first slash picks the root, and the rest goes to
    // Transform::Find: Pole/Top/Bulb looks for Top/Bulb below Pole. Without a slash, substr takes
    // the whole path and the root itself is the answer.
    auto find = [&](std::string_view path) -> SceneObject* {
        const size_t slash = path.find('/');
        for (const auto& root : engine.activeScene().roots()) {
            if (root->name != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return root.get();
            Transform* t = root->transform().Find(path.substr(slash + 1));
            return t ? &t->object() : nullptr;
        }
        return nullptr;
    };
    for (const Case& c : cases) {
        SceneObject* o = find(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        EXPECT_EQ(o->activeSelf(), c.activeSelf) << c.path;
        EXPECT_EQ(o->activeInHierarchy(), c.activeInHierarchy) << c.path;
    }
}

// A reference content set names its field and object when it is found empty, however it got so.
TEST_F(ContentLoaderTest, EmptyReferencesFromContentNameTheirFieldAndObject) {
    const char* assets =
        R"({"assets": [{"type": "Kitchen", "name": "Lonely", "fields": {"other": null}}]})";
    // The id t belongs to the scene, and both Spinner and the override on First point at it, so
    // destroying one object later empties two references that content set in different ways.
    const char* scene = R"({"scene": "Refs", "objects": [
      {"name": "Level", "children": [
        {"name": "Spinner", "components": [{"type": "Counter", "fields": {"peer": {"ref": "t"}, "anchor": null}}]},
        {"name": "Target", "components": [{"type": "Counter", "id": "t"}]}
      ]},
      {"prefab": "Pair", "name": "First", "overrides": {"a": {"peer": {"ref": "t"}}}}
    ]})";
    const char* pair =
        R"({"template": {"name": "Pair", "components": [{"type": "Counter", "id": "a"}]}})";
    ASSERT_TRUE(loader.Load({{"assets.json", assets}, {"pair.json", pair}, {"refs.json", scene}}))
        << AllProblems(loader);
    engine.SetBuildList({*loader.FindScene("Refs")});
    engine.LoadSceneNow(0);
    Counter* spinner = engine.Find("Level/Spinner")->GetComponent<Counter>();
    Counter* first = engine.Find("First")->GetComponent<Counter>();
    ASSERT_TRUE(spinner && first);
    // Shows that the reference was filled at load, so that its being empty further down comes from
    // the destruction and not from a failed lookup.
    ASSERT_TRUE(spinner->peer);
    engine.DestroyImmediate(*engine.Find("Level/Target"));
    // Copied after the target is gone: the copy must still know the field and object it was first
    // set on.
    Ref<Counter> copied = first->peer;

    // Each dereference is wrapped in a function so that it runs inside the try block below. The
    // expected texts are compared whole and contain the type names with their namespaces, so
    // renaming or moving Counter or Kitchen changes them.
    const struct {
        const char* name;
        std::function<void()> dereference;
        std::string want;
    } cases[] = {
        {"target destroyed", [&] { (void)spinner->peer->count; },
         "Empty reference to (anonymous namespace)::Counter in Counter.peer of 'Level/Spinner' "
         "(its target was destroyed)"},
        {"null in content", [&] { (void)spinner->anchor->name; },
         "Empty reference to engine::SceneObject in Counter.anchor of 'Level/Spinner' (never set)"},
        {"asset field", [&] { (void)library.Find<Kitchen>("Lonely")->other->count; },
         "Empty reference to (anonymous namespace)::Kitchen in Kitchen.other of 'Lonely' (never "
         "set)"},
        {"template override, copied", [&] { (void)copied->count; },
         "Empty reference to (anonymous namespace)::Counter in overrides.a.Counter.peer of 'First' "
         "(its target was destroyed)"},
    };
    for (const auto& c : cases) {
        // Stays empty when nothing is thrown, which then fails the comparison below.
        std::string got;
        try {
            c.dereference();
        } catch (const NullReferenceError& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST_F(ContentLoaderTest, SceneActionListCallsOperationsWithAndWithoutArgument) {
    // Sleeper and the disabled Counter check the authored active and enabled settings on the side.
    // onFire mixes an entry without an argument, one with a number and one with a text, while
    // onValue leaves its argument to the caller.
    const char* scene = R"({"scene": "Wired", "objects": [
      {"name": "Target", "components": [{"type": "Counter", "id": "t", "fields": {"step": 2}}]},
      {"name": "Sleeper", "active": false, "components": [{"type": "Counter"}]},
      {"name": "Source", "components": [
        {"type": "Counter", "enabled": false},
        {"type": "Trigger", "fields": {
          "onFire": [{"target": {"ref": "t"}, "op": "Bump"},
                     {"target": {"ref": "t"}, "op": "Add", "arg": 10},
                     {"target": {"ref": "t"}, "op": "Say", "arg": "fired"}],
          "onValue": [{"target": {"ref": "t"}, "op": "Add"}]}}]}
    ]})";
    // The second source is a build document; the scene it names becomes the list that BuildList
    // returns.
    ASSERT_TRUE(loader.Load({{"wired.json", scene}, {"build.json", R"({"build": ["Wired"]})"}}))
        << AllProblems(loader);
    engine.SetBuildList(loader.BuildList());
    engine.LoadSceneNow(0);
    Step(3);

    SceneObject* source = engine.Find("Source");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(engine.Find("Sleeper"), nullptr);  // authored inactive
    EXPECT_FALSE(source->GetComponent<Counter>()->enabled());
    auto* trigger = source->GetComponent<Trigger>();
    auto* target = engine.Find("Target")->GetComponent<Counter>();
    trigger->onFire.Invoke();
    // Bump adds the authored step of 2, and Add brings 10 more.
    EXPECT_EQ(target->count, 12);
    EXPECT_EQ(target->said, "fired");
    trigger->onValue.Invoke(3);
    EXPECT_EQ(target->count, 15);

    // A reload builds the scene again, wiring included.
    engine.LoadSceneNow(0);
    engine.Find("Source")->GetComponent<Trigger>()->onValue.Invoke(4);
    // The count restarts from 0, so 4 means a new Counter was reached; the old one would stand at
    // 19.
    EXPECT_EQ(engine.Find("Target")->GetComponent<Counter>()->count, 4);
}

TEST_F(ContentLoaderTest, OperationsOfTwoArgumentsAndOfEnumerationsAreWiredWithFixedArguments) {
    // args holds the fixed values in parameter order, with the enumeration written by its name.
    const char* scene = R"({"scene": "Wired", "objects": [
      {"name": "Target", "components": [{"type": "Counter", "id": "t"}]},
      {"name": "Source", "components": [
        {"type": "Trigger", "fields": {
          "onFire": [{"target": {"ref": "t"}, "op": "AddScaled", "args": [3, 2.5]},
                     {"target": {"ref": "t"}, "op": "SetModeAndAdd", "args": ["SUB", 10]}],
          "onValue": [{"target": {"ref": "t"}, "op": "SetMode"}]}}]}
    ]})";
    ASSERT_TRUE(loader.Load({{"wired.json", scene}, {"build.json", R"({"build": ["Wired"]})"}}))
        << AllProblems(loader);
    engine.SetBuildList(loader.BuildList());
    engine.LoadSceneNow(0);
    auto* trigger = engine.Find("Source")->GetComponent<Trigger>();
    auto* target = engine.Find("Target")->GetComponent<Counter>();
    trigger->onFire.Invoke();
    // 3 times 2.5 is cut to 7, and the second entry adds 10.
    EXPECT_EQ(target->count, 17);
    EXPECT_EQ(target->mode, Mode::SUB);
    // An enumeration passed by the list arrives as its integer.
    trigger->onValue.Invoke(0);
    // The mode was SUB after onFire, so finding ADD here proves that the call went through.
    EXPECT_EQ(target->mode, Mode::ADD);
}

TEST_F(ContentLoaderTest, ArgumentsAnOperationCantTakeAreRefusedAtTheirField) {
    struct Case {
        const char* action;
        const char* message;
    };
    // Each action is pasted into the scene below as the rest of one list entry. The messages are
    // parts of the full text, and the path in them matters: a bad value is reported at its own
    // index, such as args[1], while arguments left out altogether are reported at the entry. An
    // enumeration must be given by name in content; the number 1 is refused.
    const Case cases[] = {
        {R"("op": "AddScaled", "arg": 3)",
         "onFire[0].arg: operation 'AddScaled' takes two arguments (an integer, a number): give "
         "them as \"args\": [first, second]"},
        {R"("op": "AddScaled")", "onFire[0]: operation 'AddScaled' takes two arguments"},
        {R"("op": "AddScaled", "args": [3])",
         "onFire[0].args: operation 'AddScaled' takes two arguments (an integer, a number): give "
         "them as \"args\": [first, second], got [3]"},
        {R"("op": "AddScaled", "args": [3, "twice"])",
         "onFire[0].args[1]: expected a number, got \"twice\""},
        {R"("op": "SetModeAndAdd", "args": ["MUL", 1])",
         "onFire[0].args[0]: unknown Mode value \"MUL\" (expected one of ADD, SUB)"},
        {R"("op": "Add", "args": [1, 2])",
         "onFire[0].args: operation 'Add' takes one argument: give it as \"arg\""},
        {R"("op": "Bump", "args": [1, 2])", "onFire[0].args: operation 'Bump' takes no argument"},
        {R"("op": "SetMode", "arg": "MUL")",
         "onFire[0].arg: unknown Mode value \"MUL\" (expected one of ADD, SUB)"},
        {R"("op": "SetMode", "arg": 1)", "onFire[0].arg: expected a Mode value name (ADD, SUB)"},
        {R"("op": "SetMode")", "operation 'SetMode' takes an integer: give it an \"arg\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The pasted action lands on the fourth line of this text, which is the line expected for
        // every case.
        const std::string scene = std::string(R"({"scene": "Bad", "objects": [
  {"name": "Target", "components": [{"type": "Counter", "id": "t"}]},
  {"name": "Source", "components": [{"type": "Trigger", "fields": {"onFire": [
    {"target": {"ref": "t"}, )") + c.action +
                                  "}]}}]}]}";
        // A library and loader of its own for each case, so that a problem or a scene from one
        // can't show up in the next.
        AssetLibrary lib;
        ContentLoader l(Registry(), lib, {.logProblems = false});
        EXPECT_FALSE(l.Load({{"bad.json", scene}}));
        ASSERT_GE(l.problems().size(), 1u);
        const ContentProblem& p = l.problems().front();
        EXPECT_EQ(p.line, 4) << p.ToString();
        EXPECT_NE(p.ToString().find(c.message), std::string::npos) << p.ToString();
        EXPECT_EQ(l.FindScene("Bad"), nullptr);
    }
}

// line is where the first problem must point, and message is a part of its text.
struct MalformedCase {
    const char* file;
    int line;
    const char* message;
};

TEST_F(ContentLoaderTest, MalformedContentIsReportedWithFileLineAndFieldAndAddsNothing) {
    // The line numbers refer to the fixture files on disk, so an edit that moves a line there has
    // to be matched here. The cases run from broken syntax through unknown types, fields and ids
    // to names that clash with content loaded earlier.
    const MalformedCase cases[] = {
        {"bad_json.json", 4, "invalid JSON: expected a key (a text in quotes), got ','"},
        {"not_content.json", 1, "not a content document"},
        {"duplicate_key.json", 5, "tag: this key appears twice"},
        {"unknown_type.json", 6, "Level/Wheel: type: unknown component type 'Spiner'"},
        {"unknown_field.json", 6,
         "Wheel: Spinner.degreesPerSec: Spinner has no field 'degreesPerSec'"},
        {"wrong_value_type.json", 6, "Spinner.degreesPerSecond: expected a number, got \"fast\""},
        {"wrong_list_element.json", 4, "Broken: Script.lines[1]: expected a text, got 2"},
        {"dangling_reference.json", 6,
         "onDone[0].target: no object or component with the id 'nobody'"},
        {"unknown_asset.json", 5, "Announcer.script: unknown asset 'Missing'"},
        {"reference_of_wrong_type.json", 5, "the template 'Probe' is not a Script"},
        {"local_reference_of_wrong_type.json", 6,
         "Announcer.script: component Spinner 'wheel' is not a Script"},
        {"template_contains_itself.json", 4,
         "Loop/Loop: prefab: the template 'Loop' contains itself"},
        {"unknown_operation.json", 7, "Spinner has no operation 'Spin' (it has: Stop, SetSpeed)"},
        {"missing_argument.json", 7, "operation 'SetSpeed' takes a number: give it an \"arg\""},
        {"wrong_argument.json", 7, "onDone[0].arg: expected a number, got \"quick\""},
        {"argument_not_taken.json", 7, "operation 'Stop' takes no argument"},
        {"duplicate_id.json", 5, "duplicate id 'wheel' (first used on line 4)"},
        {"duplicate_asset_name.json", 2,
         "duplicate asset name: 'Words' was loaded from _support_assets.json"},
        {"unknown_template.json", 4, "unknown template 'Nope'"},
        {"unknown_override_target.json", 5,
         "the template 'Probe' has no component with the id 'spinner'"},
        {"override_of_unknown_field.json", 5,
         "overrides.spin.Spinner.speed: Spinner has no field 'speed'"},
        {"unknown_build_scene.json", 1, "build: unknown scene 'Nowhere'"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.file);
        AssetLibrary lib;
        ContentLoader l(DemoRegistry(), lib, {.logProblems = false});
        // The support files go in first, through the same loader: the clash over the name Words
        // needs an earlier file that already holds it. Should they fail to load, the test stops,
        // as the cases would then prove nothing.
        ASSERT_TRUE(l.Load({ReadSource(kMalformed / "_support_assets.json"),
                            ReadSource(kMalformed / "_support_template.json")}));
        // Taken after the support files are in, so an equal size below means that the failing file
        // added no asset.
        size_t before = lib.size();
        EXPECT_FALSE(l.Load({ReadSource(kMalformed / c.file)}));
        ASSERT_GE(l.problems().size(), 1u);
        const ContentProblem& p = l.problems().front();
        EXPECT_EQ(p.file, c.file);
        EXPECT_EQ(p.line, c.line) << p.ToString();
        EXPECT_NE(p.ToString().find(c.message), std::string::npos) << p.ToString();
        EXPECT_EQ(lib.size(), before);
        EXPECT_TRUE(l.BuildList().empty());
        EXPECT_EQ(l.FindScene(std::filesystem::path(c.file).stem().string()), nullptr);
    }
}

TEST_F(ContentLoaderTest, EveryErrorOfAFileIsReportedAndFilesDependingOnItFailToo) {
    // Must exist before the load, or the errors logged during it would be missed.
    LogCapture capture;
    ContentLoader logging(Registry(), library);  // logs what it finds
    // Three faulty fields sit on one component and an unknown type follows on the next line, so
    // the loader has to carry on after a bad field and after a bad component. The 1.5 for step
    // must be refused, not rounded.
    const char* bad = R"({"template": {"name": "Bad", "components": [
      {"type": "Counter", "fields": {"count": "many", "step": 1.5, "nope": 1}},
      {"type": "Missing"}]}})";
    const char* user = R"({"scene": "User", "objects": [{"prefab": "Bad"}]})";
    const char* fine =
        R"({"assets": [{"type": "Kitchen", "name": "Fine", "fields": {"count": 1}}]})";
    EXPECT_FALSE(logging.Load({{"bad.json", bad}, {"user.json", user}, {"fine.json", fine}}));
    std::string all = AllProblems(logging);
    // Three field errors, one unknown type and one for the scene that uses the template.
    EXPECT_EQ(logging.errorCount(), 5u) << all;
    for (const char* text :
         {"bad.json:2: Bad: Counter.count: expected an integer, got \"many\"",
          "bad.json:2: Bad: Counter.step: expected an integer, got 1.5",
          "bad.json:2: Bad: Counter.nope: Counter has no field 'nope'",
          "bad.json:3: Bad: type: unknown component type 'Missing'",
          "user.json:1: not loaded: it uses the template 'Bad' (bad.json), which could not load"})
        EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
    EXPECT_EQ(capture.Count(LogLevel::Error), 5);
    EXPECT_EQ(logging.FindPrefab("Bad"), nullptr);
    EXPECT_EQ(logging.FindScene("User"), nullptr);
    EXPECT_NE(library.Find<Kitchen>("Fine"), nullptr);  // files on their own still load
}

TEST_F(ContentLoaderTest, RegisteredContentChecksWarnWithTheAssetsFileAndLine) {
    // The check goes into a registry shared by all loaders, so it stays active until it is
    // unregistered by the same name.
    ContentChecks::Register("kitchens count up", [](ContentCheckContext& ctx) {
        for (Kitchen* k : ctx.Loaded<Kitchen>())
            if (k->count < 0) ctx.Warn(k, "Kitchen.count", "a kitchen counts from 0");
    });
    const char* assets = R"({"assets": [
      {"type": "Kitchen", "name": "Good", "fields": {"count": 1}},
      {"type": "Kitchen", "name": "Odd", "fields": {"count": -1}}
    ]})";
    bool ok = loader.Load({{"kitchens.json", assets}});
    // Done before any assertion, because a failing ASSERT leaves the function at once and the
    // check would go on running in later tests.
    ContentChecks::Unregister("kitchens count up");
    EXPECT_TRUE(ok);  // warnings don't fail a load
    ASSERT_EQ(loader.warningCount(), 1u) << AllProblems(loader);
    // Odd stands on the third line of its file. The asset pointer alone was given to Warn, so the
    // loader has to remember where each asset came from.
    EXPECT_EQ(loader.problems()[0].ToString(),
              "kitchens.json:3: Odd: Kitchen.count: warning: a kitchen counts from 0");
}

TEST_F(ContentLoaderTest, SampleContentLoadsAndItsWiredActionsRun) {
    ContentLoader sample(DemoRegistry(), library, {.logProblems = false});
    ASSERT_TRUE(sample.Load(testing_support::EngineSampleContent())) << AllProblems(sample);
    // Load succeeding isn't enough here, as warnings don't fail it; the sample must not raise even
    // those.
    EXPECT_EQ(sample.problems().size(), 0u) << AllProblems(sample);
    ASSERT_NE(sample.FindScene("demo"), nullptr);
    engine.SetBuildList({*sample.FindScene("demo")});
    engine.Boot(0);
    auto spinnerOf = [&](const char* name) {
        return engine.Find(name)->GetComponent<testing_support::Spinner>();
    };
    EXPECT_FLOAT_EQ(spinnerOf("FastSpinner")->degreesPerSecond, 135);
    // The steps have to cover more than those 2 s, or the checks below would look before the
    // actions have run.
    Step(150);  // the countdown ends after 2 s and runs onDone
    EXPECT_EQ(engine.Find("Announcer")->GetComponent<testing_support::Announcer>()->announced, 4);
    // It turned at 135 before, so 0 means an action reached it, while the other spinner keeps its
    // 30.
    EXPECT_FLOAT_EQ(spinnerOf("FastSpinner")->degreesPerSecond, 0);
    EXPECT_FLOAT_EQ(spinnerOf("SlowSpinner")->degreesPerSecond, 30);
}

// --- Values out of their field's range -------------------------------------------------------

struct RangeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must be unique in the suite.
    const char* name;
    const char* fields;   // the Kitchen's fields
    const char* message;  // empty: accepted
};

// Each parameter gets a fixture of its own and with it an empty library, which is needed because
// every case loads an asset with the same name, K.
class FieldRangeTest : public ContentLoaderTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FieldRangeTest, ValuesAFieldCantHoldAreRefusedNamingFieldValueAndRange) {
    const RangeCase& c = GetParam();
    const bool ok = loader.Load({{"k.json", std::string(R"({"type": "Kitchen", "name": "K",
      "fields": )") + c.fields + "}"}});
    const std::string all = AllProblems(loader);
    // An empty message marks a case that has to load, and nothing further is checked for it.
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(ok) << all;
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(loader.errorCount(), 1u) << all;
    EXPECT_NE(all.find(std::string("k.json:2: K: ") + c.message), std::string::npos) << all;
    EXPECT_EQ(library.Find<Kitchen>("K"), nullptr);
}

// The values sit just outside or inside a type's limits. 2147483648 is one more than an int holds,
// and 18446744073709551615 fits only an unsigned 64-bit integer. 4294967296 is 2 to the power 32,
// which would become 0 if merely cut to 32 bits. 1e-40 could be stored as a float only with
// reduced precision and 1e-320 would turn into 0; both are refused. The last case stays within
// every limit and must load.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FieldRangeTest,
    ::testing::Values(
        // 1e39 used to become an infinite float (a track then ended at once).
        RangeCase{"FloatPastItsRange", R"({"ratio": 1e39})",
                  "Kitchen.ratio: 1e+39 is out of range for a float (-3.40282347e+38 to "
                  "3.40282347e+38)"},
        RangeCase{"FloatFromADoublesRange", R"({"ratio": -1e308})",
                  "Kitchen.ratio: -1e+308 is out of range for a float"},
        RangeCase{"FloatThatUnderflows", R"({"ratio": 1e-40})",
                  "Kitchen.ratio: 1e-40 is too small for a float (0, or at least 1.17549435e-38 "
                  "in size)"},
        RangeCase{"FloatThatIsZeroAfterAll", R"({"ratio": 1e-320})",
                  "Kitchen.ratio: 1e-320 is too small for a float"},
        RangeCase{"DoubleThatUnderflows", R"({"precise": 1e-320})",
                  "Kitchen.precise: 1e-320 is too small for a double"},
        RangeCase{"FloatInAVector", R"({"v3": [0, 1e39, 0]})",
                  "Kitchen.v3[1]: 1e+39 is out of range for a float"},
        RangeCase{"FloatInAColour", R"({"tint": [1, 0, 1e39]})",
                  "Kitchen.tint[2]: 1e+39 is out of range for a float"},
        RangeCase{"IntPast32Bits", R"({"count": 2147483648})",
                  "Kitchen.count: 2147483648 is out of range (-2147483648 to 2147483647)"},
        RangeCase{"IntInAListPast32Bits", R"({"list": [1, -2147483649]})",
                  "Kitchen.list[1]: -2147483649 is out of range"},
        RangeCase{"IntPast64Bits", R"({"big": 18446744073709551615})",
                  "Kitchen.big: 18446744073709551615 is out of range (-9223372036854775808 to "
                  "9223372036854775807)"},
        RangeCase{"IntegerTooLongForAnyInteger", R"({"count": 100000000000000000000000})",
                  "Kitchen.count: 1e+23 is out of range"},
        RangeCase{"OperationArgumentPast32Bits",
                  R"({"onUse": [{"target": {"asset": "K"}, "op": "Use", "arg": 4294967296}]})",
                  "Kitchen.onUse[0].arg: 4294967296 is out of range"},
        RangeCase{"EdgesThatFit",
                  R"({"ratio": -3.4e38, "precise": 1e308, "count": -2147483648,
                      "big": 9223372036854775807, "v2": [1e-30, 0]})",
                  ""}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// --- Required fields ---------------------------------------------------------------------------

TEST_F(ContentLoaderTest, ARequiredFieldLeftOutOrNullIsAnErrorAtItsLine) {
    struct Case {
        const char* name;
        const char* pairing;  // the Pairing component's fields
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"left out", R"({"right": {"ref": "a"}})", 3,
         "Holder: Pairing.left: required, and not given"},
        {"set to null", "{\"left\":\n null}", 4,
         "Holder: Pairing.left: required: it can't be null"},
        {"in a record", R"({"left": {"ref": "a"}, "tags": [{"weight": 2}]})", 3,
         "Holder: Pairing.tags[0].name: required, and not given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetLibrary lib;
        ContentLoader l(Registry(), lib, {.logProblems = false});
        const std::string scene = std::string(R"({"scene": "S", "objects": [
          {"name": "A", "components": [{"type": "Counter", "id": "a"}]},
          {"name": "Holder", "components": [{"type": "Pairing", "fields": )") +
                                  c.pairing + "}]}]}";
        EXPECT_FALSE(l.Load({{"s.json", scene}}));
        // Exactly one, so the missing field must not set off further errors about the same
        // component.
        ASSERT_EQ(l.errorCount(), 1u) << AllProblems(l);
        EXPECT_EQ(l.problems()[0].line, c.line) << AllProblems(l);
        EXPECT_NE(AllProblems(l).find(c.message), std::string::npos) << AllProblems(l);
        EXPECT_EQ(l.FindScene("S"), nullptr);
    }
}

TEST_F(ContentLoaderTest, AnOverrideCantClearARequiredField) {
    // The template fills the required field itself, so only the override can be at fault.
    const char* pair = R"({"template": {"name": "Pair", "components": [
      {"type": "Counter", "id": "c"},
      {"type": "Pairing", "id": "p", "fields": {"left": {"ref": "c"}}}]}})";
    // An override is read with the scene's ids, so the instance's own counter has to be written as
    // x/c. The id x comes after the overrides in the same object and must be known all the same;
    // otherwise a second error would appear.
    const char* scene = R"({"scene": "S", "objects": [
      {"prefab": "Pair", "overrides": {"p": {"right": {"ref": "x/c"}, "left": null}}, "id": "x"}]})";
    EXPECT_FALSE(loader.Load({{"pair.json", pair}, {"s.json", scene}}));
    ASSERT_EQ(loader.errorCount(), 1u) << AllProblems(loader);
    EXPECT_NE(AllProblems(loader).find(
                  "s.json:2: Pair: overrides.p.Pairing.left: required: it can't be null"),
              std::string::npos)
        << AllProblems(loader);
    EXPECT_NE(loader.FindPrefab("Pair"), nullptr) << "the template itself is fine";
}

TEST_F(ContentLoaderTest, ListEntryRulesReportEachEmptyOrRepeatedEntryAtItsIndex) {
    // An empty list of messages means that the roster must load.
    struct Case {
        const char* name;
        const char* roster;  // the Roster component's fields
        std::vector<std::string> messages;
    };
    // In the repeats case a stands at 0, 2 and 3. Entries 2 and 3 are each reported against the
    // first one, and not against one another. The last case repeats entries in seats and puts a
    // null in loose, where no rule forbids it.
    const Case cases[] = {
        {"all distinct and set", R"({"members": [{"ref": "a"}, {"ref": "b"}]})", {}},
        {"empty entries",
         R"({"members": [null, {"ref": "a"}], "seats": [{"ref": "a"}, null]})",
         {"Holder: Roster.members[0]: the entry is empty; name a Counter or leave the entry out",
          "Holder: Roster.seats[1]: the entry is empty; name a Counter"}},
        {"repeats, each once",
         R"({"members": [{"ref": "a"}, {"ref": "b"}, {"ref": "a"}, {"ref": "a"}]})",
         {"Holder: Roster.members[2]: the entry repeats [0]; name each entry once",
          "Holder: Roster.members[3]: the entry repeats [0]"}},
        {"repeats where the field allows them",
         R"({"seats": [{"ref": "a"}, {"ref": "a"}], "loose": [null, {"ref": "b"}, {"ref": "b"}]})",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetLibrary lib;
        ContentLoader l(Registry(), lib, {.logProblems = false});
        const std::string scene = std::string(R"({"scene": "S", "objects": [
          {"name": "A", "components": [{"type": "Counter", "id": "a"}]},
          {"name": "B", "components": [{"type": "Counter", "id": "b"}]},
          {"name": "Holder", "components": [{"type": "Roster", "fields": )") +
                                  c.roster + "}]}]}";
        EXPECT_EQ(l.Load({{"s.json", scene}}), c.messages.empty()) << AllProblems(l);
        // Stops the test on a different count, which keeps the loop below from indexing past the
        // end of the problem list. Problems are compared in order: members before seats, and lower
        // indices first.
        ASSERT_EQ(l.errorCount(), c.messages.size()) << AllProblems(l);
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_NE(l.problems()[i].ToString().find(c.messages[i]), std::string::npos)
                << AllProblems(l);
    }
}

TEST_F(ContentLoaderTest, ListEntryRulesHoldForOverridesToo) {
    const char* roster = R"({"template": {"name": "Crew", "components": [
      {"type": "Counter", "id": "c"},
      {"type": "Roster", "id": "r", "fields": {"members": [{"ref": "c"}]}}]}})";
    // The override replaces a valid list. Its first entry names the instance's own counter through
    // x/c and is fine, so the one error has to be about the null at index 1.
    const char* scene = R"({"scene": "S", "objects": [
      {"prefab": "Crew", "id": "x", "overrides": {"r": {"members": [{"ref": "x/c"}, null]}}}]})";
    EXPECT_FALSE(loader.Load({{"crew.json", roster}, {"s.json", scene}}));
    ASSERT_EQ(loader.errorCount(), 1u) << AllProblems(loader);
    EXPECT_NE(AllProblems(loader).find("members[1]: the entry is empty"), std::string::npos)
        << AllProblems(loader);
}

TEST(TypeBuilderEntryRules, AreRefusedOnAFieldThatIsNoList) {
    // A registry of its own, as the shared one already holds a Pairing.
    TypeRegistry r;
    // left is a single reference, so neither entry rule has entries to work on. The mistake must
    // throw while the type is being registered, long before any content is read.
    auto builder = r.AddComponent<Pairing>("Pairing").Field("left", &Pairing::left);
    EXPECT_THROW(builder.NoEmptyEntries(), ArgumentOutOfRangeError);
    EXPECT_THROW(builder.DistinctEntries(), ArgumentOutOfRangeError);
}

// --- Knock-on failures -------------------------------------------------------------------------

// One misspelt type in a template used all over used to bury itself under a line per use.
TEST_F(ContentLoaderTest, AFileFailingThroughWhatItUsesIsReportedOnceAfterTheRealError) {
    const char* gate = R"({"template": {"name": "Gate", "components": [
      {"type": "Countr"}]}})";
    std::string many = R"({"scene": "Many", "objects": [)";
    for (int i = 0; i < 50; ++i) many += std::string(i ? "," : "") + "\n{\"prefab\": \"Gate\"}";
    many += "]}";
    const char* asset = R"({"type": "Kitchen", "name": "Uses", "fields": {
      "prefab": {"prefab": "Gate"}}})";
    const char* build = R"({"build": ["Many"]})";
    EXPECT_FALSE(loader.Load(
        {{"gate.json", gate}, {"many.json", many}, {"uses.json", asset}, {"build.json", build}}));
    std::vector<std::string> lines;
    for (const auto& p : loader.problems()) lines.push_back(p.ToString());
    // One line for each of the four files: the real error, then one for each file that fails
    // because of another. The fifty uses of Gate count once, at the first of them.
    ASSERT_EQ(lines.size(), 4u) << AllProblems(loader);
    EXPECT_EQ(lines[0], "gate.json:2: Gate: type: unknown component type 'Countr'");
    EXPECT_EQ(lines[1],
              "many.json:2: not loaded: it uses the template 'Gate' (gate.json), which could not "
              "load");
    EXPECT_EQ(lines[2],
              "uses.json:2: not loaded: it uses the template 'Gate' (gate.json), which could not "
              "load");
    // The build list never names Gate; it fails one step further along, so its message gives the
    // scene it uses directly.
    EXPECT_EQ(
        lines[3],
        "build.json:1: not loaded: it uses the scene 'Many' (many.json), which could not load");
    EXPECT_EQ(library.Find<Kitchen>("Uses"), nullptr);
}

// --- Errors from content checks ----------------------------------------------------------------

TEST_F(ContentLoaderTest, AContentCheckErrorFailsItsFileAndWhatUsesItBeforeAnythingIsAdded) {
    // The same rule as in the warning test, but raised as an error, and on a path inside the asset
    // instead of on the count.
    ContentChecks::Register("kitchens count up", [](ContentCheckContext& ctx) {
        for (Kitchen* k : ctx.Loaded<Kitchen>())
            if (k->count < 0) ctx.Error(k, "list[1]", "a kitchen counts from 0");
    });
    const char* odd = R"({"assets": [
      {"type": "Kitchen", "name": "Odd", "fields": {"count": -1,
       "list": [1,
                2]}}]})";
    const char* user =
        R"({"type": "Kitchen", "name": "User", "fields": {"other": {"asset": "Odd"}}})";
    const char* fine = R"({"type": "Kitchen", "name": "Fine"})";
    const bool ok = loader.Load({{"odd.json", odd}, {"user.json", user}, {"fine.json", fine}});
    // Unregistered ahead of the assertions, so that an early exit can't leave the check behind.
    ContentChecks::Unregister("kitchens count up");
    EXPECT_FALSE(ok);
    // One from the check itself and one for the file that refers to Odd.
    ASSERT_EQ(loader.errorCount(), 2u) << AllProblems(loader);
    EXPECT_EQ(loader.problems()[0].ToString(), "odd.json:4: Odd: list[1]: a kitchen counts from 0");
    EXPECT_EQ(loader.problems()[1].file, "user.json");
    // Odd decoded without trouble, so its absence shows that checks run before the library is
    // filled. User goes with it, while Fine, which depends on neither, is kept.
    EXPECT_EQ(library.Find<Kitchen>("Odd"), nullptr);
    EXPECT_EQ(library.Find<Kitchen>("User"), nullptr);
    EXPECT_NE(library.Find<Kitchen>("Fine"), nullptr);
}
