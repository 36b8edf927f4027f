// The engine's own types as content sees them: the sample content loads and its scene runs
// (physics, track, wiring, UI, animation, pools), every registered type can be built by name,
// setters behind properties take effect, and mistakes are reported with the field.
#include "engine/content/EngineTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ContentProblems.h"
#include "EngineFixture.h"
#include "EngineSampleContent.h"
#include "SampleComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/ObjectPool.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace engine;
using testing_support::AllProblems;
using testing_support::EngineTest;

namespace {

// Animation events reach their receivers through the global registry, so the sample runs on it.
TypeRegistry& ContentTypes() {
    // The initializer of a function-local static runs on the first call only, so both
    // registrations happen once per process however many tests ask for the registry. The bool
    // exists only to carry that one-time run.
    static bool once = [] {
        RegisterEngineTypes(TypeRegistry::Global());
        testing_support::RegisterSampleTypes(TypeRegistry::Global());
        return true;
    }();
    (void)once;
    // This is the process-wide registry, so what was added above stays registered for every later
    // test. Tests that need an exact or separate set of types use a registry of their own.
    return TypeRegistry::Global();
}

// A game-side component holding engine value records.
struct Look : Component {
    // Both members are bound by pointer in RecordTypes(), and the property test reads them back
    // directly after a load.
    AnimationCurve curve;
    Material material;
};

// A second registry, kept apart from the global one, so that Look is known only to the test that
// loads it. Being static, it outlives each loader that refers to it.
TypeRegistry& RecordTypes() {
    static TypeRegistry r;
    // The lambda fills r, so r has to be declared before this line: statics in a function are
    // initialized in the order control reaches them.
    static bool once = [] {
        RegisterEngineTypes(r);
        r.AddComponent<Look>("Look")
            .Field("curve", &Look::curve)
            .Field("material", &Look::material);
        return true;
    }();
    (void)once;
    return r;
}

}  // namespace

// The test framework builds a new fixture object for each test, so the library starts out fresh
// every time and assets loaded by one test can't be found by the next.
class EngineTypesTest : public EngineTest {
protected:
    AssetLibrary library;

    // Looks up an active object by name or by a slash path such as "Hud/Panel", then its component
    // of type T. It throws instead of using ASSERT_ macros, because those need a function
    // returning void. The exception names the object and ends the test, so callers can use the
    // reference without a null check. An inactive object counts as not found.
    template <class T>
    T& Get(const char* objectName) {
        SceneObject* o = engine.Find(objectName);
        if (!o) throw std::runtime_error(std::string("no active object ") + objectName);
        T* c = o->GetComponent<T>();
        if (!c) throw std::runtime_error(std::string("no such component on ") + objectName);
        return *c;
    }
};

// Runs one scene through three checkpoints: right after boot, after 60 steps (1 s) and after 180
// more (4 s). The references taken at the start are used again at the later checkpoints, so the
// Runner and Mascot objects have to live through the whole run.
TEST_F(EngineTypesTest, SampleSceneRunsWithPhysicsTrackWiringUiAndAnimation) {
    ContentLoader loader(ContentTypes(), library, {.logProblems = false});
    // A missing sample folder makes the directory iterator throw before the loader sees anything.
    // The problem list is checked separately from the result, so the sample must load with nothing
    // reported at all.
    ASSERT_TRUE(loader.Load(testing_support::EngineSampleContent())) << AllProblems(loader);
    EXPECT_EQ(loader.problems().size(), 0u) << AllProblems(loader);
    ASSERT_NE(loader.FindScene("engine_sample"), nullptr);
    // The build list holds this one scene, so index 0 in Boot refers to it. The assertion above
    // protects the dereference.
    engine.SetBuildList({*loader.FindScene("engine_sample")});
    engine.Boot(0);

    // As authored, through the fields and the setters behind the properties.
    auto& follower = Get<SplineFollower>("Runner");
    auto& track = Get<SplinePath>("Track");
    // Comparing addresses shows that the reference in the content was resolved to the very
    // component on Track, not to an equal one.
    EXPECT_EQ(follower.path(), &track);
    EXPECT_EQ(track.pointCount(), 4u);
    EXPECT_GT(track.length(), 19.0f);
    auto& ground = Get<MeshRenderer>("Ground");
    EXPECT_EQ(ground.material().color(), Color::FromBytes(0x4A, 0x7A, 0x3A));
    EXPECT_TRUE(Get<MeshRenderer>("Ball").material().HasProperty(Material::EmissionColor));
    EXPECT_EQ(Get<RectTransform>("Hud/Panel").sizeDelta(), Vector2(0, 160));
    EXPECT_FLOAT_EQ(Get<CanvasGroup>("Hud/Panel").alpha(), 0.6f);
    EXPECT_FLOAT_EQ(Get<Image>("Hud/Panel").fillAmount(), 0.25f);
    EXPECT_EQ(Get<Image>("Hud/Panel").type, Image::Type::Filled);
    EXPECT_EQ(Get<TextLabel>("Hud/Panel/Status").text(), "Running");
    EXPECT_EQ(Get<TextLabel>("Hud/Panel/Status").alignment(), TextLabel::Alignment::Top);
    // Find skips inactive objects, so null here means switched off, not absent. The same lookup
    // succeeds at the 4 s checkpoint, once the wiring has activated the banner.
    EXPECT_EQ(engine.Find("Hud/Banner"), nullptr) << "authored inactive";

    Step(60);  // 1 s: the ball has landed, the runner is on its way
    // The bounds only require the runner to be under way. Together with the unchanged status text
    // and the stopped burst, they show that the wiring for the end has not fired early.
    EXPECT_GT(follower.percent(), 0.2);
    EXPECT_LT(follower.percent(), 1.0);
    EXPECT_EQ(Get<TextLabel>("Hud/Panel/Status").text(), "Running");
    EXPECT_TRUE(Get<ParticleEffect>("Runner/FinishBurst").isStopped());
    // The clip's event at 0.5 s set the trigger; the wave state's event at 0.25 s reached the
    // label on the same object, and the animator's onEvent wiring emitted the sparkles.
    auto& animator = Get<Animator>("Mascot");
    EXPECT_TRUE(animator.IsInState("Wave"));
    EXPECT_EQ(Get<TextLabel>("Mascot").text(), "Hello!");
    EXPECT_EQ(Get<ParticleEffect>("Mascot/Sparkles").particleCount(), 3u);

    // 60 + 180 = 240 steps, which is 4 s at 60 steps a second. By then the follower must be at
    // exactly 1.0, with everything wired to its end already done.
    Step(180);  // 4 s
    EXPECT_DOUBLE_EQ(follower.percent(), 1.0);
    EXPECT_EQ(Get<TextLabel>("Hud/Panel/Status").text(), "Finished!");
    SceneObject* banner = engine.Find("Hud/Banner");
    ASSERT_NE(banner, nullptr) << "switched on by the end's wiring";
    EXPECT_EQ(banner->GetComponent<TextLabel>()->text(), "You made it!");
    EXPECT_FLOAT_EQ(Get<CanvasGroup>("Hud/Panel").alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Get<Image>("Hud/Panel").fillAmount(), 1.0f);
    auto& burst = Get<ParticleEffect>("Runner/FinishBurst");
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_EQ(burst.particleCount(), 24u);
    auto& pool = Get<ObjectPool>("SparkPool");
    // One instance and an active object called Spark_0 show that the pool was asked for a single
    // spark during the run.
    EXPECT_EQ(pool.instanceCount(), 1u);
    EXPECT_NE(engine.Find("Spark_0"), nullptr);

    SceneObject* ball = engine.Find("Ball");
    ASSERT_NE(ball, nullptr);
    // The height may lie between 0.48 and 0.52, and the speed check below allows a little leftover
    // motion, since a simulated body need not settle at exact values.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "resting on the ground";
    EXPECT_LT(ball->GetComponent<PhysicsBody>()->velocity.magnitude(), 0.25f);
    EXPECT_TRUE(animator.IsInState("Idle")) << "back after the wave's exit time";
    EXPECT_EQ(Get<ParticleEffect>("Mascot/Sparkles").particleCount(), 3u) << "the event fired once";
}

// Walks a registry holding engine types only, so the name lists further down must match exactly.
// Adding, renaming or removing an engine type means updating those lists. One probe object
// receives every component that can be created.
TEST_F(EngineTypesTest, EveryRegisteredTypeIsBuiltByName) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    SceneObject& probe = Create("probe");
    std::set<std::string> abstract, components, assets;
    for (const TypeInfo* type : registry.All()) {
        SCOPED_TRACE(type->name);
        std::set<std::string> fieldNames;
        // Within a type each field name may occur once: insert reports false in its second member
        // when the name is already in the set.
        for (const FieldInfo* f : type->AllFields()) {
            EXPECT_NE(f->codec, nullptr) << f->name;
            EXPECT_TRUE(fieldNames.insert(f->name).second) << "field " << f->name << " twice";
        }
        // typeid(void) marks a type without a base. Any other value must lead to a description in
        // this same registry.
        if (type->base != std::type_index(typeid(void))) {
            EXPECT_NE(type->baseInfo(), nullptr) << "its base is not registered";
        }
        switch (type->kind) {
            case TypeKind::Component:
                // A component type without a factory is treated as abstract. It is collected for
                // the comparison below, and the break leaves the switch, not the loop.
                if (!type->addComponent) {
                    abstract.insert(type->name);
                    break;
                }
                components.insert(type->name);
                // A round trip: the description builds a live component, and TypeOf must lead from
                // that component back to the same description, compared by address.
                EXPECT_EQ(registry.TypeOf(type->addComponent(probe)), type);
                break;
            // The braces give the local asset its own scope; without them the later case labels
            // would jump past its initialization, which doesn't compile. The assertion ends the
            // test before a missing factory could be called.
            case TypeKind::Asset: {
                ASSERT_TRUE(type->createAsset);
                assets.insert(type->name);
                std::unique_ptr<Asset> asset = type->createAsset();
                EXPECT_EQ(registry.TypeOf(*asset), type);
                break;
            }
            case TypeKind::Record:
            case TypeKind::SceneObject:
                break;
        }
    }
    EXPECT_EQ(abstract, (std::set<std::string>{"Collider", "Graphic", "Renderer"}));
    EXPECT_EQ(components,
              (std::set<std::string>{"Animator",       "BallJoint",        "BlobShadow",
                                     "BoxCollider",    "Camera",           "Canvas",
                                     "CanvasGroup",    "ClipPlayer",       "Image",
                                     "JoystickBase",   "LineDrawing",      "MeshRenderer",
                                     "ObjectPool",     "OrbitalCameraRig", "ParticleEffect",
                                     "PhysicsBody",    "RectMask",         "RectTransform",
                                     "SafeArea",       "ScrollView",       "SecondaryMotionBone",
                                     "SphereCollider", "SplineFollower",   "SplinePath",
                                     "SpriteRenderer", "TextLabel"}));
    EXPECT_EQ(assets, (std::set<std::string>{"AnimatorController", "MaterialAsset"}));
    // The 26 names above must match 26 components on the probe, so creating one component may
    // neither add another beside it nor fail to attach.
    EXPECT_EQ(probe.components().size(), components.size());
    Step(2);  // every component created on one object runs its hooks without complaint

    // Registering again changes nothing: loaded content keeps pointing at the same descriptions.
    const FieldInfo* alpha = registry.Find("CanvasGroup")->FindField("alpha");
    // The count would reveal duplicates, while the field pointer taken above would reveal
    // descriptions that were replaced under the same names.
    size_t count = registry.All().size();
    RegisterEngineTypes(registry);
    EXPECT_EQ(registry.All().size(), count);
    EXPECT_EQ(registry.Find("CanvasGroup")->FindField("alpha"), alpha);
}

TEST_F(EngineTypesTest, PropertiesGoThroughTheirSettersAndRecordsDecode) {
    ContentLoader loader(RecordTypes(), library, {.logProblems = false});
    // The values are picked to show the setters at work: alpha 1.7 lies above its range and
    // fillAmount -0.5 below it. Rider reaches the path on another object through its id.
    const char* scene = R"({"scene": "props", "objects": [
      {"name": "Ui", "components": [
        {"type": "CanvasGroup", "fields": {"alpha": 1.7}},
        {"type": "Image", "fields": {"fillAmount": -0.5, "sprite": "bar", "raycastTarget": false}}]},
      {"name": "Path", "components": [
        {"type": "SplinePath", "id": "path", "fields": {"points": [[0, 0, 0], [0, 0, 10]]}}]},
      {"name": "Rider", "components": [
        {"type": "SplineFollower", "fields": {"path": {"ref": "path"}, "percent": 0.5}}]},
      {"name": "Looks", "components": [
        {"type": "Look", "fields": {
          "curve": {"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3, "inTangent": 1}]},
          "material": {"name": "Glow", "color": "#FF0000", "emissionColor": [0, 1, 0]}}}]}
    ]})";
    ASSERT_TRUE(loader.Load({{"props.json", scene}})) << AllProblems(loader);
    engine.SetBuildList({*loader.FindScene("props")});
    // The scene is loaded at once and no step follows, so everything checked below must already
    // hold when loading is done.
    engine.LoadSceneNow(0);

    EXPECT_FLOAT_EQ(Get<CanvasGroup>("Ui").alpha(), 1.0f) << "clamped by SetAlpha";
    auto& image = Get<Image>("Ui");
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f) << "clamped by SetFillAmount";
    EXPECT_EQ(image.sprite(), "bar");
    EXPECT_FALSE(image.raycastTarget()) << "a base type's property";
    EXPECT_FLOAT_EQ(Get<SplinePath>("Path").length(), 10.0f) << "rebuilt from the new points";
    auto& rider = Get<SplineFollower>("Rider");
    EXPECT_DOUBLE_EQ(rider.percent(), 0.5) << "set after the path, which starts over at 0";
    // Half of the 10-unit path from (0, 0, 0) to (0, 0, 10) is z = 5. Had percent been applied
    // before the path, the rider would be back at the start.
    EXPECT_EQ(rider.transform().position(), Vector3(0, 0, 5)) << "placed by the setters";
    auto& look = Get<Look>("Looks");
    ASSERT_EQ(look.curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(look.curve.keys[1].inTangent, 1);
    // Time 2 is exactly the last key's, so the result is that key's value, 3, whatever the
    // tangents are.
    EXPECT_FLOAT_EQ(look.curve.Evaluate(2), 3);
    EXPECT_EQ(look.material.name, "Glow");
    // The two colours are written differently in the content, one as a hex string and one as an
    // array of numbers, so both notations are covered.
    EXPECT_EQ(look.material.color(), Color::red());
    EXPECT_EQ(look.material.GetColor(Material::EmissionColor), Color::green());
}

TEST_F(EngineTypesTest, MistakesWithEngineTypesAreReportedWithTheField) {
    struct Case {
        // A JSON array pasted in as the component list of the object "Me". That object has the id
        // "me", so a row can target it with a ref.
        const char* components;
        // A part of the expected report, not all of it. It has to occur in the first problem
        // listed.
        const char* message;
    };
    const Case cases[] = {
        {R"([{"type": "CanvasGroup", "fields": {"alpha": "opaque"}}])",
         "CanvasGroup.alpha: expected a number, got \"opaque\""},
        {R"([{"type": "Image", "fields": {"type": "Filed"}}])",
         "unknown ImageType value \"Filed\" (expected one of Simple, Filled)"},
        {R"([{"type": "SplineFollower", "fields": {"onEndReached": [{"target": {"ref": "me"}, "op": "SetActive"}]}}])",
         "operation 'SetActive' takes a boolean: give it an \"arg\""},
        {R"([{"type": "SplineFollower", "fields": {"onEndReached": [{"target": {"ref": "me"}, "op": "Play"}]}}])",
         "SceneObject has no operation 'Play' (it has: SetActive)"},
        {R"([{"type": "Collider"}])", "'Collider' can't be created from content"},
        {R"([{"type": "SceneObject"}])", "'SceneObject' is not a component type"},
        {R"([{"type": "ClipPlayer", "fields": {"clips": [{"name": "a", "events": [{"argument": [1]}]}]}}])",
         "ClipPlayer.clips[0].events[0].argument: expected an argument"},
        {R"([{"type": "BallJoint", "fields": {"anchor": [0, 0.5, 0]}}])",
         "a BallJoint needs a PhysicsBody on its object"},
        {R"([{"type": "BlobShadow", "fields": {"radius": 0}}])",
         "BlobShadow.radius: radius must be above 0"},
        {R"([{"type": "BlobShadow", "fields": {"opacity": 1.5}}])",
         "BlobShadow.opacity: opacity must be 0 to 1"},
        {R"([{"type": "BlobShadow", "fields": {"softness": -0.1}}])",
         "BlobShadow.softness: softness must be 0 to 1"},
        {R"([{"type": "BlobShadow", "fields": {"stretch": [1, 0]}}])",
         "BlobShadow.stretch: stretch must be above 0 both ways"},
        {R"([{"type": "SafeArea"}])", "a SafeArea needs a RectTransform on its object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // Library and loader are new for each row, so problems and assets from one row can't
        // affect the next. Only the type registry is shared.
        AssetLibrary lib;
        ContentLoader l(ContentTypes(), lib, {.logProblems = false});
        std::string scene =
            std::string(
                R"({"scene": "bad", "objects": [{"name": "Me", "id": "me", "components": )") +
            c.components + "}]}";
        EXPECT_FALSE(l.Load({{"bad.json", scene}}));
        // front() on an empty list is undefined, hence the assertion. It leaves the whole test, so
        // the rows after a failing one are not tried.
        ASSERT_FALSE(l.problems().empty());
        EXPECT_NE(l.problems().front().ToString().find(c.message), std::string::npos)
            << AllProblems(l);
    }
}

// A controller naming a state or parameter it doesn't have would stall or jump at run time.
TEST_F(EngineTypesTest, AnAnimatorControllerNamingWhatItLacksFailsTheLoadAtTheLine) {
    struct Case {
        const char* name;
        const char* fields;  // after the parameters (a trigger "go"), from line 3
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"transition to a removed state",
         R"("states": [{"name": "Idle"}, {"name": "Run"}], "transitions": [{"from": "Idle",
           "to": "Jump"}])",
         4,
         "Wave: transitions[0].to: the transition leads to 'Jump', which is no state (it has "
         "Idle, Run)"},
        {"transition from a missing state",
         R"("states": [{"name": "Idle"}], "transitions": [{"from": "Walk", "to": "Idle"}])", 3,
         "transitions[0].from: the transition starts at 'Walk', which is no state"},
        {"unknown default state", R"("states": [{"name": "Idle"}], "defaultState": "Sleep")", 3,
         "Wave: defaultState: no state is named 'Sleep' (it has Idle)"},
        {"unknown condition parameter",
         R"("states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle",
           "conditions": [{"parameter": "stop"}]}])",
         4, "transitions[0].conditions[0].parameter: no parameter is named 'stop'"},
        {"duplicate state", R"("states": [{"name": "A"},
           {"name": "A"}])",
         4, "states[1].name: the state name 'A' is used by an earlier state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetLibrary lib;
        ContentLoader l(ContentTypes(), lib, {.logProblems = false});
        const std::string asset = std::string(
                                      R"({"type": "AnimatorController", "name": "Wave", "fields": {
          "parameters": [{"name": "go"}],
          )") + c.fields + "}}";
        EXPECT_FALSE(l.Load({{"wave.json", asset}}));
        // Exactly one error is allowed, so a single wrong name must not set off follow-up reports.
        ASSERT_EQ(l.errorCount(), 1u) << AllProblems(l);
        EXPECT_EQ(l.problems()[0].file, "wave.json");
        EXPECT_EQ(l.problems()[0].line, c.line) << AllProblems(l);
        EXPECT_NE(AllProblems(l).find(c.message), std::string::npos) << AllProblems(l);
        // A controller that failed its checks must not be left in the library, where a lookup by
        // name would find it.
        EXPECT_EQ(lib.Find<AnimatorController>("Wave"), nullptr);
    }
}
