// The framework's types as designers author them: value assets with initial values and
// preprocessors, a blackboard, events, and a scene whose listeners and text link are wired to
// them, all loaded through the content loader.
#include <gtest/gtest.h>

#include <string>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "game/DataBankFixture.h"
#include "game/GameTypes.h"
#include "game/framework/Blackboard.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/ScriptableEvent.h"
#include "game/framework/StringScriptableData.h"

using namespace game;
using testing_support::DataBankTest;

namespace {

// A preprocessor that sees a new value before the asset keeps it and hands back the one to keep.
// With 10 held, adding -25 proposes -15, and the asset ends up holding 0.
struct ClampNegative : DataPreprocessor<int> {
    int OnValueChange(const int& v) override { return v < 0 ? 0 : v; }
};
// Stands in for a text widget. The scene wires SetText as an operation, and the tests read the
// text field to see what arrived last.
struct Label : engine::Component {
    std::string text;
    void SetText(const std::string& t) { text = t; }
};

// The lambda runs once, when the static is first initialised, so both tests share one registry and
// the types are not registered a second time.
engine::TypeRegistry& Registry() {
    static engine::TypeRegistry registry;
    static bool once = [] {
        RegisterGameTypes(registry);
        // The strings given here are what the JSON below uses as "type" and "op", so a rename has
        // to be made on both sides.
        registry.AddAsset<ClampNegative>("ClampNegative").Base<DataPreprocessor<int>>();
        registry.AddComponent<Label>("Label").Operation("SetText", &Label::SetText);
        return true;
    }();
    (void)once;
    return registry;
}

// PlayerValue names its preprocessor and Board names its value through "asset" references, so
// those names must match the "name" of another entry in this list.
const char* kAssets = R"({"assets": [
  {"type": "ClampNegative", "name": "Clamp"},
  {"type": "IntScriptableData", "name": "PlayerValue",
   "fields": {"_initialisation": {"m_initialValue": 10}, "_preprocessors": [{"asset": "Clamp"}]}},
  {"type": "StringScriptableData", "name": "Greeting",
   "fields": {"_initialisation": {"m_initialValue": null}, "Description": "empty at start"}},
  {"type": "FloatScriptableData", "name": "Boost", "fields": {"UseNameAsKey": false}},
  {"type": "ScriptableEvent", "name": "GatePassed"},
  {"type": "Blackboard", "name": "Board", "fields": {"dataKeys": [{"asset": "PlayerValue"}]}}
]})";

// A "ref" target names a component by its "id", and an "asset" target names an entry of the asset
// file. The Price entry gives no "arg", so SetText receives the formatted text. The other two give
// a fixed one: -25 for Add, and "changed" for SetText in place of the changed integer.
const char* kScene = R"({"scene": "Run", "objects": [
  {"name": "Price", "components": [
    {"type": "Label", "id": "label"},
    {"type": "TextDataLink", "fields": {
      "data": {"asset": "PlayerValue"}, "format": "{0}$",
      "onDataChanged": [{"target": {"ref": "label"}, "op": "SetText"}]}}]},
  {"name": "Gate", "components": [
    {"type": "ScriptableEventListener", "fields": {
      "m_event": {"asset": "GatePassed"},
      "OnInvoked": [{"target": {"asset": "PlayerValue"}, "op": "Add", "arg": -25}]}}]},
  {"name": "Tag", "components": [
    {"type": "Label", "id": "tag"},
    {"type": "IntScriptableDataListener", "fields": {
      "m_data": {"asset": "PlayerValue"}, "raiseWhenEnabled": true,
      "OnChanged": [{"target": {"ref": "tag"}, "op": "SetText", "arg": "changed"}]}}]}
]})";

using FrameworkContent = DataBankTest;

TEST_F(FrameworkContent, AuthoredAssetsAndWiredListenersWorkTogether) {
    engine::AssetLibrary library;
    engine::ContentLoader loader(Registry(), library, {.logProblems = false});
    ASSERT_TRUE(loader.Load({{"assets.json", kAssets}, {"run.json", kScene}}))
        << testing_support::AllProblems(loader);

    auto* value = library.Find<IntScriptableData>("PlayerValue");
    auto* greeting = library.Find<StringScriptableData>("Greeting");
    auto* boost = library.Find<FloatScriptableData>("Boost");
    // Stops the test here if a lookup failed, because the pointers are dereferenced below.
    ASSERT_TRUE(value && greeting && boost);
    EXPECT_EQ(value->Value(), 10) << "initialised when loaded";
    EXPECT_EQ(greeting->Value(), std::nullopt);
    EXPECT_EQ(greeting->Description, "empty at start");
    // A null text counts as a value: the key reads as assigned even though Value() is empty.
    EXPECT_TRUE(DataProvider<NullableString>::HasValue("Greeting"));
    EXPECT_FALSE(boost->UseNameAsKey);

    engine.SetBuildList({*loader.FindScene("Run")});
    engine.LoadSceneNow(0);
    Label* price = engine.Find("Price")->GetComponent<Label>();
    Label* tag = engine.Find("Tag")->GetComponent<Label>();
    // Nothing has changed the value since the scene was loaded, so both texts come from the
    // components being enabled: the link formats the current 10 with "{0}$", and the listener
    // raises because of raiseWhenEnabled.
    EXPECT_EQ(price->text, "10$");
    EXPECT_EQ(tag->text, "changed");

    library.Find<ScriptableEvent>("GatePassed")->Invoke();  // 10 - 25, clamped to 0
    EXPECT_EQ(value->Value(), 0);
    EXPECT_EQ(price->text, "0$");
    // The listener writes the same word each time, so the text is emptied first to make another
    // raise visible.
    tag->text.clear();
    library.Find<ScriptableEvent>("GatePassed")->Invoke();  // clamped to 0 again: no change
    EXPECT_EQ(tag->text, "");

    // The blackboard reloads its assets at start-up: the initial value comes back.
    value->SetValue(40);
    EXPECT_EQ(price->text, "40$");
    for (engine::Ref<ScriptableData<>> d : library.Find<Blackboard>("Board")->dataKeys) d->Load();
    EXPECT_EQ(value->Value(), 10);
    EXPECT_EQ(price->text, "10$");
    // The library is a local while the engine belongs to the fixture, so the engine is shut down
    // while the assets its scene points to still exist.
    engine.Shutdown();
}

TEST_F(FrameworkContent, BadInitialValuesAreReportedWithTheirField) {
    engine::AssetLibrary library;
    engine::ContentLoader loader(Registry(), library, {.logProblems = false});
    // Both assets are wrong in different ways: the first gives text where an integer is needed,
    // the second names an unknown field. Finding both messages below shows that loading carries on
    // after the first problem.
    EXPECT_FALSE(loader.Load({{"bad.json", R"({"assets": [
      {"type": "IntScriptableData", "name": "Bad", "fields": {"_initialisation": {"m_initialValue": "ten"}}},
      {"type": "IntScriptableData", "name": "Worse", "fields": {"_initialisation": {"value": 1}}}
    ]})"}}));
    const std::string all = testing_support::AllProblems(loader);
    EXPECT_NE(all.find("m_initialValue"), std::string::npos) << all;
    EXPECT_NE(all.find("has no field 'value'"), std::string::npos) << all;
}

}  // namespace
