// The relays as designers author them: a clip whose events reach AnimationEvents and its wired
// list, an inactive object whose delayed call is switched on by another one's, contact relays
// wired to a journal, and the load-time report of an asset that can't be initialised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Log.h"
#include "game/DataBankFixture.h"
#include "game/GameTypes.h"
#include "game/framework/DataAssetSingleton.h"

using namespace game;
using testing_support::DataBankTest;
using Notes = std::vector<std::string>;

namespace {

// The scene wires its relays to Note by operation name. Because they all write to one list, its
// order also shows the order in which they ran.
struct Journal : engine::Component {
    Notes notes;
    void Note(const std::string& note) { notes.push_back(note); }
};

// Counts its initialisations, so a test can tell one call from none or from several.
struct Kennel : DataAssetSingleton<Kennel> {
    int inits = 0;
    void OnInit() override { ++inits; }
};

// Registers the engine's, the game's and this file's own types on the first call and hands the
// same registry to every test. The names given here must match the type strings in the JSON below.
engine::TypeRegistry& Registry() {
    static engine::TypeRegistry registry;
    // Initialising a function-local static runs the lambda exactly once, so no type is registered
    // a second time when another test asks for the registry.
    static bool once = [] {
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        registry.AddComponent<Journal>("UtilsContentTest.Journal")
            .Operation("Note", &Journal::Note);
        registry.AddAsset<Kennel>("UtilsContentTest.Kennel");
        return true;
    }();
    (void)once;
    return registry;
}

// Shared by two tests. Kennel can be initialised and Opened can't; the scene below refers only to
// Kennel, while the failing scene further down lists both.
const char* kAssets = R"({"assets": [
  {"type": "UtilsContentTest.Kennel", "name": "Kennel"},
  {"type": "ScriptableEvent", "name": "Opened"}
]})";

// The clip plays from the start and has events at 0.25 s and 0.5 s. PlayEvent's wiring gives no
// arg, so Note receives the event's own argument, Open. Switch activates Delayed at 0.5 s, and
// Delayed's own second then ends at about 1.5 s. Runner is kinematic and without gravity, so it
// stays at z -10, outside the zone, until the test moves it. The exit listener's empty tag list
// still lets the Player through.
const char* kScene = R"({"scene": "Box", "objects": [
  {"name": "Journal", "components": [{"type": "UtilsContentTest.Journal", "id": "journal"}]},
  {"name": "Lid", "components": [
    {"type": "ClipPlayer", "fields": {"playOnEnable": true, "clips": [
      {"name": "Open", "length": 1, "events": [
        {"time": 0.25, "name": "PlaySound", "argument": "creak"},
        {"time": 0.5, "name": "PlayEvent", "argument": "Open"}]}]}},
    {"type": "AnimationSoundEvents"},
    {"type": "AnimationEvents", "fields": {
      "debug": false,
      "onEventPlayed": [{"target": {"ref": "journal"}, "op": "Note"}]}}]},
  {"name": "Switch", "components": [
    {"type": "InvokeAfterDelay", "fields": {
      "delay": 0.5,
      "onDelayOver": [{"target": {"ref": "delayed"}, "op": "SetActive", "arg": true}]}}]},
  {"name": "Delayed", "id": "delayed", "active": false, "components": [
    {"type": "InvokeAfterDelay", "fields": {
      "delay": 1,
      "onDelayOver": [
        {"target": {"ref": "journal"}, "op": "Note", "arg": "delay over"},
        {"target": {"ref": "init"}, "op": "Init"}]}}]},
  {"name": "Init", "components": [
    {"type": "InitializableAssetReference", "id": "init",
     "fields": {"references": [{"asset": "Kennel"}, null]}}]},
  {"name": "Zone", "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
    {"type": "TriggerEnterListener", "fields": {
      "tags": ["Player"],
      "onEnter": [{"target": {"ref": "journal"}, "op": "Note", "arg": "entered"}]}},
    {"type": "TriggerExitListener", "fields": {
      "tags": [],
      "onExit": [{"target": {"ref": "journal"}, "op": "Note", "arg": "left"}]}},
    {"type": "CollisionEnterListener", "fields": {"tags": ["Player"], "onEnter": []}}]},
  {"name": "Runner", "tag": "Player", "transform": {"position": [0, 0, -10]}, "components": [
    {"type": "BoxCollider"},
    {"type": "PhysicsBody", "fields": {"isKinematic": true, "useGravity": false}}]}
]})";

using UtilsContent = DataBankTest;

TEST_F(UtilsContent, AuthoredRelaysRunFromTheScene) {
    engine::AssetLibrary library;
    // The tests read the problems from the loader itself, so they need not be logged as well.
    engine::ContentLoader loader(Registry(), library, {.logProblems = false});
    ASSERT_TRUE(loader.Load({{"assets.json", kAssets}, {"box.json", kScene}}))
        << testing_support::AllProblems(loader);
    engine.SetContent(Registry(), library);
    // The scene is loaded by its index, so the build list has to be set first; Box is its only
    // entry and thus 0.
    engine.SetBuildList({*loader.FindScene("Box")});
    engine.LoadSceneNow(0);
    Journal* journal = engine.Find("Journal")->GetComponent<Journal>();
    Kennel* kennel = library.Find<Kennel>("Kennel");
    ASSERT_TRUE(kennel);

    // Starts after loading, so the counts below cover only the running scene.
    engine::LogCapture log;
    constexpr float kFrame = 0.05f;
    // 7 frames of 0.05 s lie past the sound event at 0.25 s but before PlayEvent and the switch at
    // 0.5 s, so the journal is still empty.
    Step(7, kFrame);  // 0.35 s
    EXPECT_TRUE(journal->notes.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "the sound event has its receiver";
    Step(4, kFrame);  // 0.55 s: the clip's event, and the switch turns the delayed object on
    EXPECT_EQ(journal->notes, (Notes{"Open"}));
    EXPECT_TRUE(engine.Find("Delayed")->activeSelf());
    // 28 frames in all. A delay counted from the loading of the scene would have ended at 1 s;
    // counted from the activation at about 0.5 s it is still running.
    Step(17, kFrame);  // 1.4 s
    EXPECT_EQ(journal->notes, (Notes{"Open"}));
    EXPECT_EQ(kennel->inits, 0);
    Step(4, kFrame);  // 1.6 s: a full second after it was switched on
    EXPECT_EQ(journal->notes, (Notes{"Open", "delay over"}));
    // The second entry of onDelayOver called Init, which reached Kennel through its reference and
    // passed over the null beside it. The error count at the end confirms that the null was not
    // reported.
    EXPECT_EQ(kennel->inits, 1);
    EXPECT_EQ(Kennel::Instance().get(), kennel);

    engine::SceneObject* runner = engine.Find("Runner");
    // Runner is placed inside the zone and then beyond it. The frames after each move let the
    // contact be noticed before the next one; going straight to z 10 would skip the zone.
    runner->transform().SetPosition({0, 0, 0});
    Step(3, kFrame);
    runner->transform().SetPosition({0, 0, 10});
    Step(3, kFrame);
    EXPECT_EQ(journal->notes, (Notes{"Open", "delay over", "entered", "left"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The library is a local and is destroyed when this body ends, before the fixture is. Shutting
    // down here ends the scene while its assets still exist.
    engine.Shutdown();
}

TEST_F(UtilsContent, AnAssetThatCantBeInitialisedIsAnErrorOfItsEntry) {
    engine::AssetLibrary library;
    engine::ContentLoader loader(Registry(), library, {.logProblems = false});
    EXPECT_FALSE(
        loader.Load({{"assets.json", kAssets}, {"init.json", R"({"scene": "Init", "objects": [
  {"name": "Init", "components": [
    {"type": "InitializableAssetReference",
     "fields": {"references": [{"asset": "Kennel"}, null, {"asset": "Opened"}]}}]}
]})"}}));
    const std::string problems = testing_support::AllProblems(loader);
    EXPECT_NE(problems.find("init.json:4: Init: InitializableAssetReference.references[2]: "
                            "Scriptable object Opened does not implement interface IInitializable"),
              std::string::npos)
        << problems;
    // One problem in all: neither Kennel nor the null is reported.
    EXPECT_EQ(loader.problems().size(), 1u) << problems;
}

TEST_F(UtilsContent, AnOrbitingCameraWithoutItsRigIsAnErrorOfItsObject) {
    engine::AssetLibrary library;
    engine::ContentLoader loader(Registry(), library, {.logProblems = false});
    // Good carries the rig beside the camera and passes, and Bad lacks it. As just one problem is
    // expected, the negative speed must be accepted as well.
    EXPECT_FALSE(loader.Load({{"orbit.json", R"({"scene": "Orbit", "objects": [
  {"name": "Good", "components": [{"type": "OrbitalCameraRig"}, {"type": "AutoOrbitCamera"}]},
  {"name": "Bad", "components": [
    {"type": "AutoOrbitCamera", "fields": {"speed": -30}}]}
]})"}}));
    const std::string problems = testing_support::AllProblems(loader);
    EXPECT_NE(problems.find("orbit.json:4: Bad: AutoOrbitCamera: AutoOrbitCamera turns the "
                            "OrbitalCameraRig of its own object"),
              std::string::npos)
        << problems;
    EXPECT_EQ(loader.problems().size(), 1u) << problems;
}

}  // namespace
