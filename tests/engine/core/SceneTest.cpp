/*
 * Drives scene loading, startup hooks, object paths and prefab instantiation through the fixture's
 * engine and checks when things happen as well as what results. The scene tests rely on a static
 * count of OnCreate calls, whose value at a given moment shows whether component creation has
 * already run. A load asked for with LoadScene takes effect in the following Step, while
 * LoadSceneNow and Boot have built the scene by the time they return. Scene builders and prefab
 * builders follow the same rule: the whole object tree is made first and the OnCreate hooks run
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// Counts OnCreate calls over all instances. The partner reference lets the prefab test check that
// a copy refers to its own child.
struct Marker : Component {
    static inline int created = 0;
    Ref<SceneObject> partner;
    void OnCreate() override { ++created; }
};
}  // namespace

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        // The counter is static and outlives a test's engine, so without this reset the exact
        // counts below would depend on which tests ran before.
        Marker::created = 0;
        // Position in the list is the build index: "first" is 0 and "second" is 1. Loading "first"
        // raises the counter by one; loading "second" leaves it alone because its builder adds no
        // Marker.
        engine.SetBuildList({
            {"first", [](Engine& e) { e.CreateObject("level").AddComponent<Marker>(); }},
            {"second", [](Engine& e) { e.CreateObject("other"); }},
        });
    }
};

TEST_F(Scenes, ReloadRebuildsTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    engine.LoadSceneNow(0);
    auto& keeper = Create("keeper");
    engine.DontDestroyOnLoad(keeper);
    // These references are taken before the reload because a Ref turns false once its target is
    // destroyed. Finding "level" again by name would find the rebuilt object and hide the
    // destruction of the old one.
    Ref<SceneObject> level(engine.Find("level")), kept(keeper);
    ASSERT_TRUE(level);
    engine.LoadScene(0);
    EXPECT_TRUE(level);  // not before the frame ends
    Step();
    EXPECT_FALSE(level);
    EXPECT_TRUE(kept);
    EXPECT_NE(engine.Find("level"), nullptr);
    // One OnCreate came from LoadSceneNow and one from the reload, 1 + 1 = 2.
    EXPECT_EQ(Marker::created, 2);
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);
    engine.LoadScene("second");
    Step();
    EXPECT_EQ(engine.activeScene().name(), "second");
    EXPECT_EQ(engine.Find("level"), nullptr);
    // The list has indexes 0 and 1, so 5 is refused by the call itself and not by a later Step.
    EXPECT_THROW(engine.LoadScene(5), ArgumentOutOfRangeError);
}

TEST_F(Scenes, SceneLoadedIsRaisedOncePerLoadAfterTheObjectsAreCreated) {
    std::vector<std::string> loads;
    // The entry joins the scene's name to the counter at the moment of the event. Boot gives
    // "first:1", the reload "first:2", and "second" adds no Marker, so it gives "second:2".
    auto id = engine.sceneLoaded().AddListener([&](Scene& scene) {
        loads.push_back(scene.name() + ":" + std::to_string(Marker::created));
    });
    engine.Boot(0);
    engine.LoadScene(0);          // a reload of the same scene counts too
    EXPECT_EQ(loads.size(), 1u);  // not before the frame ends
    Step();
    engine.LoadScene("second");
    Step();
    Step();  // nothing loads in this frame
    // With the listener gone, the load that follows adds no fourth entry.
    engine.sceneLoaded().RemoveListener(id);
    engine.LoadScene(0);
    Step();
    EXPECT_EQ(loads, (std::vector<std::string>{"first:1", "first:2", "second:2"}));
}

TEST_F(Scenes, StartupHooksRunAroundTheFirstScene) {
    std::vector<std::string> order;
    // Hooks are registered statically, outside the engine. They are cleared before use so no
    // others join in, and again after Boot because these lambdas hold a reference to the local
    // order vector.
    StartupHooks::Clear();
    // The hooks are registered in the reverse of the expected order, so the result shows that the
    // phase decides when a hook runs, not the order of registration.
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "after",
                           [&] { order.push_back("after:" + std::to_string(Marker::created)); });
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "before",
                           [&] { order.push_back("before"); });
    StartupHooks::Register(StartupPhase::BeforeSplashScreen, "splash",
                           [&] { order.push_back("splash"); });
    engine.Boot(0);
    StartupHooks::Clear();
    // The scene's OnCreate ran before the after-load hook; OnStart comes with the first frame.
    EXPECT_EQ(order, (std::vector<std::string>{"splash", "before", "after:1"}));
}

TEST_F(Scenes, AnObjectsPathNamesItsAncestorsFromTheRoot) {
    SceneObject& root = Create("Shelter");
    SceneObject& place = Create("Place 3", &root.transform());
    SceneObject& model = Create("Pup", &place.transform());
    EXPECT_EQ(root.Path(), "Shelter");
    EXPECT_EQ(model.Path(), "Shelter/Place 3/Pup");
    model.transform().SetParent(&root.transform());
    EXPECT_EQ(model.Path(), "Shelter/Pup") << "the path follows a new parent";
}

TEST_F(Scenes, InstantiateKeepsLocalPlacementAndPointsInsideTheCopy) {
    Prefab prefab("Dog", [](SceneObject& root) {
        root.transform().SetLocalPosition({1, 2, 3});
        auto& tail = root.engine().CreateObject("tail", &root.transform());
        int before = Marker::created;
        // The builder runs once per Instantiate and makes a new tail each time, so the partners of
        // two copies must differ.
        root.AddComponent<Marker>().partner = tail;
        // Hooks run after the whole tree exists, not while it is being built.
        EXPECT_EQ(Marker::created, before);
    });
    auto& holder = Create("holder");
    // The holder's offset separates local from world placement: local x stays 1 while world x
    // becomes 10 + 1 = 11.
    holder.transform().SetPosition({10, 0, 0});
    SceneObject& a = engine.Instantiate(prefab, &holder.transform());
    SceneObject& b = engine.Instantiate(prefab, &holder.transform());
    EXPECT_EQ(Marker::created, 2);
    EXPECT_EQ(a.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(a.transform().position(), Vector3(11, 2, 3));
    ASSERT_NE(a.transform().Find("tail"), nullptr);
    EXPECT_EQ(a.GetComponent<Marker>()->partner.get(), &a.transform().Find("tail")->object());
    EXPECT_NE(a.GetComponent<Marker>()->partner.get(), b.GetComponent<Marker>()->partner.get());
}

TEST_F(Scenes, FailedInstantiationLeavesNothingBehind) {
    Prefab broken("Broken", [](SceneObject& root) {
        // A child is attached before the throw, so the failure strikes a half-built tree. The root
        // count taken before the call would rise if that tree stayed in the scene.
        root.engine().CreateObject("part", &root.transform());
        throw FormatError("bad template");
    });
    size_t before = engine.activeScene().roots().size();
    EXPECT_THROW(engine.Instantiate(broken), FormatError);
    EXPECT_EQ(engine.activeScene().roots().size(), before);
}

namespace {
// Looks for an object the scene creates after this one.
struct FindsLater : Component {
    bool found = false;
    void OnCreate() override { found = engine().Find("later") != nullptr; }
};
}  // namespace

TEST_F(Scenes, ASceneIsBuiltWholeBeforeItsComponentsAreCreated) {
    // This replaces the list from SetUp. Were OnCreate run inside AddComponent, "later" would not
    // exist yet and found would stay false.
    engine.SetBuildList({{"built", [](Engine& e) {
                              e.CreateObject("early").AddComponent<FindsLater>();
                              e.CreateObject("later");
                          }}});
    engine.LoadSceneNow(0);
    ASSERT_NE(engine.Find("early"), nullptr);
    EXPECT_TRUE(engine.Find("early")->GetComponent<FindsLater>()->found);
}

namespace {
// Notes where its object stands when created.
struct NotesPlacement : Component {
    Vector3 atCreate;
    void OnCreate() override { atCreate = transform().position(); }
};
}  // namespace

TEST_F(Scenes, InstantiatingAtAPlaceCreatesTheComponentsThere) {
    Prefab prefab("Coin", [](SceneObject& root) { root.AddComponent<NotesPlacement>(); });
    // The place must be applied before OnCreate runs; moving the coin afterwards would leave
    // atCreate at the position it was built with.
    SceneObject& coin = engine.Instantiate(prefab, {4, 5, 6}, Quaternion::identity());
    EXPECT_EQ(coin.GetComponent<NotesPlacement>()->atCreate, Vector3(4, 5, 6));
}
