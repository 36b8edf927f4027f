// Scene singletons: Singleton<T> (find lazily, create a bare object when missing, find again
// after the instance is gone; the claim a manager kept across loads makes), the engine's
// SceneSingleton<T>, ComponentSingleton<T> (duplicates remove themselves, keepAlive survives loads)
// and DataAssetSingleton<T>.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneSingleton.h"
#include "game/DataBankFixture.h"
#include "game/framework/ComponentSingleton.h"
#include "game/framework/DataAssetSingleton.h"
#include "game/framework/Singleton.h"

namespace game {
// Named in the game namespace so the created object's name is checked as the game sees it.
struct TestManager : Singleton<TestManager> {
    int created = 0;
    void OnCreate() override { ++created; }
};
// Kept across loads the way the advert manager is: the first claims the slot, later ones go.
struct ClaimingManager : Singleton<ClaimingManager> {
    bool claimed = false;
    void OnCreate() override { claimed = ClaimInstanceOrDestroy(); }
    static ClaimingManager* Recorded() { return RecordedInstance(); }
};
}  // namespace game

namespace {

using game::ClaimingManager;
using game::TestManager;
using testing_support::DataBankTest;

struct Loader : engine::SceneSingleton<Loader> {};
struct Keeper : game::ComponentSingleton<Keeper> {
    int destroyed = 0;
};
struct Settings : game::DataAssetSingleton<Settings> {
    int inits = 0;

protected:
    void OnInit() override { ++inits; }
};

using Singletons = DataBankTest;

TEST_F(Singletons, SingletonFindsCreatesAndFindsAgainAfterReload) {
    engine.SetBuildList({{"level", [](engine::Engine& e) {
                              e.CreateObject("Managers").AddComponent<TestManager>();
                          }}});
    engine.LoadSceneNow(0);
    TestManager* placed = engine.FindObjectOfType<TestManager>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(&TestManager::Instance(), placed);
    EXPECT_EQ(&TestManager::Instance(), placed);

    // A second active instance is never returned while the first lives.
    Create("Another").AddComponent<TestManager>();
    EXPECT_EQ(&TestManager::Instance(), placed);

    engine.LoadScene(0);
    Step();
    TestManager& reloaded = TestManager::Instance();
    EXPECT_NE(&reloaded, placed);
    EXPECT_EQ(reloaded.object().name, "Managers");

    // With the only instance's object inactive, a bare one is created, named after the type,
    // its creation hook run inside the call.
    engine.LoadScene(0);  // a fresh scene whose only instance is then deactivated
    Step();
    engine.FindObjectOfType<TestManager>()->object().SetActive(false);
    TestManager& created = TestManager::Instance();
    EXPECT_EQ(created.object().name, "game::TestManager");
    EXPECT_EQ(created.created, 1);
    EXPECT_TRUE(created.object().activeInHierarchy());
    EXPECT_EQ(&TestManager::Instance(), &created);
}

TEST_F(Singletons, TheFirstToClaimTheSlotKeepsItAndALaterOneDestroysItself) {
    EXPECT_EQ(ClaimingManager::Recorded(), nullptr) << "nothing recorded, and nothing created";
    ClaimingManager& first = Create("First").AddComponent<ClaimingManager>();
    EXPECT_TRUE(first.claimed);
    EXPECT_EQ(ClaimingManager::Recorded(), &first);

    ClaimingManager& second = Create("Second").AddComponent<ClaimingManager>();
    EXPECT_FALSE(second.claimed);
    EXPECT_EQ(&ClaimingManager::Instance(), &first);
    Step();
    EXPECT_EQ(engine.Find("Second"), nullptr) << "the duplicate destroyed its own object";
    EXPECT_NE(engine.Find("First"), nullptr);

    // Once the holder is gone the slot reads empty, and the next one claims it.
    engine.DestroyImmediate(first.object());
    EXPECT_EQ(ClaimingManager::Recorded(), nullptr);
    ClaimingManager& third = Create("Third").AddComponent<ClaimingManager>();
    EXPECT_TRUE(third.claimed);
    EXPECT_EQ(&ClaimingManager::Instance(), &third);
}

TEST_F(Singletons, SceneSingletonLogsAndIsEmptyWhenTheSceneHasNone) {
    {
        engine::LogCapture capture;
        engine::Ref<Loader> none = Loader::Instance();
        EXPECT_FALSE(none);
        EXPECT_THROW((void)none->name, engine::NullReferenceError);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Loader"));
    }
    Loader& placed = Create("Loader").AddComponent<Loader>();
    EXPECT_EQ(Loader::Instance().get(), &placed);
    engine.DestroyImmediate(placed.object());
    engine::LogCapture capture;
    EXPECT_FALSE(Loader::Instance());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

TEST_F(Singletons, ComponentSingletonRemovesDuplicatesAndCanSurviveLoads) {
    EXPECT_FALSE(Keeper::HasInstance());
    engine.SetBuildList({{"level", [](engine::Engine& e) {
                              e.CreateObject("Keeper").AddComponent<Keeper>().keepAlive = true;
                          }}});
    // keepAlive is read at creation: set it before the component is created.
    engine::SceneObject& first = Create("First");
    first.SetActive(false);
    first.AddComponent<Keeper>().keepAlive = true;
    first.SetActive(true);
    EXPECT_EQ(Keeper::Instance().get(), first.GetComponent<Keeper>());

    engine::SceneObject& second = Create("Second");
    second.AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance().get(), first.GetComponent<Keeper>());
    Step();
    EXPECT_EQ(engine.Find("Second"), nullptr) << "the duplicate destroyed its own object";

    engine.LoadScene(0);  // the scene's own Keeper is a duplicate of the surviving one
    Step(2);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(Keeper::Instance().get(), first.GetComponent<Keeper>());

    engine.DestroyImmediate(first);
    EXPECT_FALSE(Keeper::HasInstance());
}

TEST_F(Singletons, DataAssetSingletonIsTheLastInitialisedAsset) {
    EXPECT_FALSE(Settings::Instance());
    Settings& a = MakeAsset<Settings>("A");
    Settings& b = MakeAsset<Settings>("B");
    a.Init();
    EXPECT_EQ(Settings::Instance().get(), &a);
    b.Init();
    EXPECT_EQ(Settings::Instance().get(), &b);
    EXPECT_EQ(a.inits + b.inits, 2);
    RemoveAsset(b);
    EXPECT_FALSE(Settings::Instance());
}

}  // namespace
