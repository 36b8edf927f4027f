/*
 * Checks the parts a scene is drawn with, on a live engine: material instances, renderer bounds,
 * particle effects, cameras and the matrices under them. Tests make objects through the engine
 * fixture, set component fields directly, then read the result at once or after stepping frames of
 * 1/60 s, which is what moves particles on. The shared fixture places objects and registers
 * material assets, and takes those assets out of the global library afterwards. Expected values
 * are either worked out by hand or reached by a second route, such as a round trip through the
 * inverse mapping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

::testing::AssertionResult Near(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
    // The tolerance limits the length of the whole difference, so errors on the three axes count
    // together rather than each having its own allowance.
    if ((got - want).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
           << want.y << ", " << want.z << ")";
}

::testing::AssertionResult NearMatrix(const Matrix4x4& got, const Matrix4x4& want,
                                      float tolerance = 1e-4f) {
    // Compares element by element and stops at the first one out of tolerance, so a failure names
    // a single row and column even when more of them differ.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(got(r, c) - want(r, c)) > tolerance)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is "
                                                     << got(r, c) << ", want " << want(r, c);
    return ::testing::AssertionSuccess();
}

// Every test starts from its engine's portrait screen (540 x 960).
class RenderParts : public EngineTest {
protected:
    // The base teardown runs while the assets are still registered, and only then are they
    // removed. The library is global, so an asset left in it would carry over into later tests.
    void TearDown() override {
        EngineTest::TearDown();
        for (MaterialAsset* a : assets_) AssetLibrary::Global().Remove(*a);
    }
    // The library takes ownership of the asset; the fixture keeps only a pointer for TearDown. The
    // returned reference is the registered asset itself, so a test can go on editing it, and it
    // must not be used once TearDown has removed it.
    MaterialAsset& MakeMaterialAsset(const std::string& name, Color base) {
        auto asset = std::make_unique<MaterialAsset>();
        asset->name = name;
        asset->baseColor = base;
        MaterialAsset& ref = AssetLibrary::Global().Add(std::move(asset));
        assets_.push_back(&ref);
        return ref;
    }
    // Position and rotation are set in world space but scale is local, which matters only for an
    // object with a parent. Left out, the rotation is none and the scale is one.
    void Place(SceneObject& o, Vector3 position, Vector3 euler = {},
               Vector3 scale = Vector3::one()) {
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        o.transform().SetLocalScale(scale);
    }

private:
    std::vector<MaterialAsset*> assets_;
};

// ---------------------------------------------------------------------------------------------
// Materials

using Materials = RenderParts;

// A renderer works on its own copy of the asset's values, so a colour set on one shows neither on
// the other renderer nor on the asset.
TEST_F(Materials, InstancesArePerRendererAndLeaveTheSharedAssetAlone) {
    MaterialAsset& shared = MakeMaterialAsset("Tag", Color::red());
    auto& a = Create("a").AddComponent<MeshRenderer>();
    auto& b = Create("b").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(&shared);
    b.SetSharedMaterial(&shared);

    EXPECT_EQ(a.material().color(), Color::red());
    EXPECT_EQ(a.material().name, "Tag");
    a.material().SetColor(Color::blue());
    EXPECT_EQ(a.material().color(), Color::blue());
    // Besides checking the colour, this read ensures that b has its instance before the asset
    // turns green below. The later check for red then holds whether an instance is made on
    // assignment or on first use.
    EXPECT_EQ(b.material().color(), Color::red());
    EXPECT_EQ(shared.baseColor, Color::red());

    // Authoring the asset later does not reach instances already made, only new ones.
    shared.baseColor = Color::green();
    EXPECT_EQ(b.material().color(), Color::red());
    auto& c = Create("c").AddComponent<MeshRenderer>();
    c.SetSharedMaterial(&shared);
    EXPECT_EQ(c.material().color(), Color::green());

    // Assigning shared materials again starts over from the assets.
    a.SetSharedMaterial(&shared);
    EXPECT_EQ(a.material().color(), Color::green());
}

// A slot is filled for each shared material, in the order given. With nothing assigned, or with a
// null asset, the renderer still offers one white material, so callers can use material() without
// checking first.
TEST_F(Materials, SlotsAreIndependentAndARendererAlwaysHasOne) {
    MaterialAsset& body = MakeMaterialAsset("Body", Color::white());
    MaterialAsset& trim = MakeMaterialAsset("Trim", Color::black());
    auto& zone = Create("zone").AddComponent<MeshRenderer>(PrimitiveType::Cylinder);
    zone.SetSharedMaterials({&body, &trim});
    ASSERT_EQ(zone.materials().size(), 2u);
    zone.materials()[1].SetColor(Material::BaseColor, Color::yellow());
    EXPECT_EQ(zone.materials()[0].color(), Color::white());
    EXPECT_EQ(zone.materials()[1].color(), Color::yellow());
    // Addresses are compared, not values: material() has to be the first slot itself, so that a
    // change made through it shows in materials().
    EXPECT_EQ(&zone.material(), &zone.materials()[0]);

    auto& bare = Create("bare").AddComponent<MeshRenderer>();
    ASSERT_EQ(bare.materials().size(), 1u);
    EXPECT_EQ(bare.material().color(), Color::white());

    auto& emptySlot = Create("empty slot").AddComponent<MeshRenderer>();
    emptySlot.SetSharedMaterial(nullptr);
    EXPECT_EQ(emptySlot.material().color(), Color::white());
}

// A material has its base colour from construction, while other properties appear when first set.
// After two writes to the emission colour there are two colours in all: the base and one emission
// entry holding the later value.
TEST_F(Materials, NamedColourAndFloatProperties) {
    Material m("Glow");
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    EXPECT_FALSE(m.HasProperty("_EmissionColor"));
    m.SetColor("_EmissionColor", Color(0.5f, 0.25f, 0, 1));
    m.SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));  // overwrites, does not add another
    m.SetFloat("_Smoothness", 0.8f);
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_TRUE(m.HasProperty("_Smoothness"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(m.colors().size(), 2u);
    EXPECT_FLOAT_EQ(m.GetFloat("_Smoothness"), 0.8f);
    EXPECT_EQ(m.color(), Color::white());

    // The capture has to exist before the reads below, since they are what log the warnings. A
    // missing colour reads as clear and a missing float as 0, and each warning names the property.
    LogCapture capture;
    EXPECT_EQ(m.GetColor("_RimColor"), Color::clear());
    EXPECT_EQ(m.GetFloat("_Metallic"), 0.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'Glow' has no colour property '_RimColor'"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no float property '_Metallic'"));
    EXPECT_FALSE(m.HasProperty("_RimColor"));  // reading does not add
}

// Equal names give equal numbers, whether spelled out or taken from the constant, and different
// names give different ones. FindColor answers a missing property with null, so its result has to
// be checked before it is read.
TEST_F(Materials, PropertyNumbersFindTheSameColoursAsNames) {
    const Material::PropertyId emission = Material::PropertyToId(Material::EmissionColor);
    EXPECT_EQ(Material::PropertyToId("_EmissionColor"), emission);
    EXPECT_NE(Material::PropertyToId(Material::BaseColor), emission);
    Material m("Glow", Color::blue());
    EXPECT_EQ(m.FindColor(emission), nullptr);
    // Another colour goes in ahead of emission, so a lookup that went by position in the list
    // rather than by number would return the wrong one.
    m.SetColor("_RimColor", Color::green());
    m.SetColor(Material::EmissionColor, Color::red());
    m.SetColor(Material::EmissionColor, Color::yellow());
    // The copy is made after all the writes, so the lookup by number has to work on copied
    // properties exactly as it does on the original.
    Material copy = m;
    for (const Material* each : {&m, &copy}) {
        ASSERT_NE(each->FindColor(emission), nullptr);
        EXPECT_EQ(*each->FindColor(emission), Color::yellow());
        EXPECT_EQ(*each->FindColor(Material::PropertyToId(Material::BaseColor)), Color::blue());
    }
}

// The emission flag decides whether the instance gets the property at all. Without it the property
// is absent, not black, so HasProperty tells the two kinds of material apart.
TEST_F(Materials, AssetEmissionBecomesAnInstanceProperty) {
    MaterialAsset& lit = MakeMaterialAsset("Lit", Color::blue());
    lit.emission = true;
    lit.emissionColor = Color::red();
    MaterialAsset& plain = MakeMaterialAsset("Plain", Color::blue());
    EXPECT_EQ(lit.Instantiate().GetColor(Material::EmissionColor), Color::red());
    EXPECT_FALSE(plain.Instantiate().HasProperty(Material::EmissionColor));
}

// ---------------------------------------------------------------------------------------------
// Renderer bounds

using RendererBounds = RenderParts;

TEST_F(RendererBounds, PrimitiveBoundsFollowTheTransform) {
    const float d = std::sqrt(0.5f);  // half the diagonal of a unit square
    struct Case {
        const char* what;
        PrimitiveType shape;
        Vector3 position, euler, scale;
        Vector3 min, max;
    };
    // Unscaled sizes show in the expected boxes: cube and sphere are 1 across, capsule and
    // cylinder 2 high, the plane 10 by 10 and flat, the quad 1 by 1 in x-y. The plane scaled by 2
    // in z therefore reaches from -10 to 10, and the sphere scaled by 3 at y 1 from -0.5 to 2.5.
    const Case cases[] = {
        {"unit cube",
         PrimitiveType::Cube,
         {},
         {},
         {1, 1, 1},
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"moved, scaled cube", PrimitiveType::Cube, {1, 2, 3}, {}, {2, 4, 6}, {0, 0, 0}, {2, 4, 6}},
        {"cube turned 45 about y",
         PrimitiveType::Cube,
         {},
         {0, 45, 0},
         {1, 1, 1},
         {-d, -0.5f, -d},
         {d, 0.5f, d}},
        {"sphere",
         PrimitiveType::Sphere,
         {0, 1, 0},
         {},
         {3, 3, 3},
         {-1.5f, -0.5f, -1.5f},
         {1.5f, 2.5f, 1.5f}},
        {"capsule lying along x",
         PrimitiveType::Capsule,
         {},
         {0, 0, 90},
         {1, 1, 1},
         {-1, -0.5f, -0.5f},
         {1, 0.5f, 0.5f}},
        {"cylinder",
         PrimitiveType::Cylinder,
         {0, 0, 5},
         {},
         {1, 1, 1},
         {-0.5f, -1, 4.5f},
         {0.5f, 1, 5.5f}},
        {"plane", PrimitiveType::Plane, {0, -1, 0}, {}, {1, 1, 2}, {-5, -1, -10}, {5, -1, 10}},
        {"quad", PrimitiveType::Quad, {}, {}, {2, 1, 1}, {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {"quad laid flat",
         PrimitiveType::Quad,
         {},
         {90, 0, 0},
         {1, 1, 1},
         {-0.5f, 0, -0.5f},
         {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& o = Create(c.what);
        auto& r = o.AddComponent<MeshRenderer>(c.shape);
        // The object is placed after its renderer was added, so the bounds have to come from the
        // transform as it is now rather than as it was when the component was made.
        Place(o, c.position, c.euler, c.scale);
        const Bounds b = r.bounds();
        EXPECT_TRUE(Near(b.min, c.min));
        EXPECT_TRUE(Near(b.max, c.max));
    }
}

// The parent's scale applies both to the child's offset and to its size: 10 + 2 * 1 = 12 for the
// centre, and a unit cube becomes 2 across.
TEST_F(RendererBounds, ParentsNamedMeshesAndSprites) {
    auto& parent = Create("parent");
    Place(parent, {10, 0, 0}, {}, {2, 2, 2});
    auto& child = Create("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    auto& cube = child.AddComponent<MeshRenderer>();
    EXPECT_TRUE(Near(cube.bounds().center(), {12, 0, 0}));
    EXPECT_TRUE(Near(cube.bounds().size(), {2, 2, 2}));
    parent.transform().SetPosition({0, 0, 0});  // bounds are read live, not cached
    EXPECT_TRUE(Near(cube.bounds().center(), {2, 0, 0}));

    // With a named mesh the box comes from meshBounds instead of the primitive. The child is now
    // at (2, 0, 0) under a scale of 2, so x runs from 2 - 2 = 0 to 2 + 2 = 4, y from 0 to 6 and z
    // from -4 to 4.
    cube.mesh = "Dog";
    cube.meshBounds = {{-1, 0, -2}, {1, 3, 2}};
    EXPECT_TRUE(Near(cube.bounds().min, {0, 0, -4}));
    EXPECT_TRUE(Near(cube.bounds().max, {4, 6, 4}));

    auto& panel = Create("panel");
    auto& sprite = panel.AddComponent<SpriteRenderer>();
    sprite.size = {4, 2};
    // Turned a quarter about y, the sprite's width of 4 lies along z: 3 - 2 = 1 to 3 + 2 = 5. It
    // has no thickness, so x stays at 0.
    Place(panel, {0, 0, 3}, {0, 90, 0});
    EXPECT_TRUE(Near(sprite.bounds().min, {0, -1, 1}));
    EXPECT_TRUE(Near(sprite.bounds().max, {0, 1, 5}));
}

// ---------------------------------------------------------------------------------------------
// Particle effects

class Particles : public RenderParts {
protected:
    // An effect that plays only when told, emits no stream and keeps its particles still.
    ParticleEffect& MakeEffect(const std::string& name, Transform* parent = nullptr) {
        auto& e = Create(name, parent).AddComponent<ParticleEffect>();
        e.playOnAwake = false;
        e.emissionRate = 0;
        e.startSpeed = 0;
        e.startLifetime = 0.5f;
        // Added to an active object it has already played on awake; start from stopped.
        e.Stop(false, ParticleEffect::StopBehavior::StopEmittingAndClear);
        // Added after the Stop above, so that stop is not recorded and each test begins with an
        // empty list. The listener captures the effect by reference and reads its name only when
        // it fires.
        e.onStopped.AddListener([this, &e] { stops.push_back(e.object().name); });
        return e;
    }
    // Names of effects in the order they reported stopping, shared by all effects of a test, so
    // both the number of reports and their order can be checked.
    std::vector<std::string> stops;
};

// Emission has two sources that add up: bursts, each a time in the cycle and a count, and a steady
// rate per second. The lifetime of 10 s keeps any particle from dying during the test, so the
// counts are totals emitted.
TEST_F(Particles, PlayEmitsFromBurstsAndRate) {
    auto& e = MakeEffect("fx");
    e.bursts = {{0, 5}, {0.5f, 3}};
    e.emissionRate = 30;
    e.startLifetime = 10;
    Step(5);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 0u);

    e.Play();
    EXPECT_TRUE(e.isPlaying());
    EXPECT_TRUE(e.isEmitting());
    // One frame at 30 per second is 30 / 60 = 0.5 of a particle, which is carried over and not
    // rounded up.
    Step();
    EXPECT_EQ(e.particleCount(), 5u);  // the burst at 0; the stream owes half a particle
    Step(59);
    // One second: both bursts and about 30 from the stream.
    EXPECT_NEAR(static_cast<double>(e.particleCount()), 5 + 3 + 30, 1.0);
    for (const Particle& p : e.particles()) {
        EXPECT_EQ(p.color, e.startColor);
        EXPECT_FLOAT_EQ(p.size, e.startSize);
    }
}

// The looping effect begins cycles at 0, 0.5 and 1 s, two particles each, and all 6 are still
// alive at 1.33 s. The one-shot's last possible particle is born at 0.5 s and lives 0.25 s, so it
// is over by about 0.75 s and only its name is recorded.
TEST_F(Particles, LoopingRefiresBurstsEachCycleAndOneShotEndsByItself) {
    auto& looping = MakeEffect("loop");
    looping.duration = 0.5f;
    looping.bursts = {{0, 2}};
    looping.startLifetime = 10;
    auto& once = MakeEffect("once");
    once.duration = 0.5f;
    once.loop = false;
    once.bursts = {{0, 2}, {0.5f, 1}};  // the last at the very end of the cycle
    once.startLifetime = 0.25f;
    looping.Play();
    once.Play();
    Step(80);  // 1.33 s: three cycles begun
    EXPECT_EQ(looping.particleCount(), 6u);
    EXPECT_TRUE(looping.isEmitting());
    EXPECT_FALSE(once.isEmitting());
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(stops, std::vector<std::string>{"once"});
}

// A plain Stop ends emission but the effect counts as playing until its last particle dies, and
// only then is the stop reported.
TEST_F(Particles, StopEmittingLetsLiveParticlesFinishThenReportsOnce) {
    auto& e = MakeEffect("fx");
    e.bursts = {{0, 3}};
    e.Play();
    Step();
    ASSERT_EQ(e.particleCount(), 3u);
    e.Stop();
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying());
    Step(25);  // ~0.42 s of a 0.5 s life
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 3u);
    EXPECT_TRUE(stops.empty());
    // In all 36 frames have run since Play, about 0.6 s, which is past the particles' 0.5 s.
    Step(10);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_EQ(stops.size(), 1u);
    Step(10);
    e.Stop();  // stopping a stopped effect reports nothing new
    EXPECT_EQ(stops.size(), 1u);
}

// With the clearing option nothing is left to wait for, so the report comes inside the Stop call,
// before any frame is stepped. The 60 frames after it check that it does not come a second time.
TEST_F(Particles, StopAndClearStopsAtOnce) {
    auto& e = MakeEffect("fx");
    e.bursts = {{0, 3}};
    e.Play();
    Step();
    e.Stop(true, ParticleEffect::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_EQ(stops.size(), 1u);
    Step(60);
    EXPECT_EQ(stops.size(), 1u);

    // Clearing a still-emitting effect keeps it playing.
    e.Play();
    Step();
    e.Clear();
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(stops.size(), 1u);
}

// A Play while old particles are still alive cancels the pending end of the earlier Stop, keeps
// those particles and starts the cycle afresh.
TEST_F(Particles, PlayAgainBeforeTheLastParticleDiesIsNotAStop) {
    auto& e = MakeEffect("fx");
    e.bursts = {{0, 1}};
    e.Play();
    Step();
    e.Stop();
    Step(10);
    e.Play();
    Step();
    EXPECT_EQ(e.particleCount(), 2u);  // restarted from the start of the cycle: the burst again
    // Both particles pass their 0.5 s within these 40 frames, about 0.67 s. Their deaths must not
    // trigger the report left over from the earlier Stop, because the effect is emitting again.
    Step(40);
    EXPECT_TRUE(stops.empty());
}

// Play and Stop reach the whole tree below by default, grandchildren included, while Play(false)
// touches only the effect itself. Effects on inactive objects are passed over.
TEST_F(Particles, ChildrenPlayAndStopWithTheirParent) {
    auto& root = MakeEffect("root");
    auto& child = MakeEffect("child", &root.transform());
    auto& grandchild = MakeEffect("grandchild", &child.transform());
    auto& hidden = MakeEffect("hidden", &root.transform());
    hidden.object().SetActive(false);
    for (ParticleEffect* e : {&root, &child, &grandchild, &hidden}) e->bursts = {{0, 1}};

    root.Play(false);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    root.Play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
    Step();
    EXPECT_EQ(grandchild.particleCount(), 1u);

    root.Stop(true, ParticleEffect::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.isPlaying());
    EXPECT_FALSE(grandchild.isPlaying());
    // Parents report before their children, and the hidden effect, which never played, does not
    // report at all.
    EXPECT_EQ(stops, (std::vector<std::string>{"root", "child", "grandchild"}));
}

// Where a particle is kept decides what moving the emitter does to it: in world space it stays
// behind, in local space it goes along.
TEST_F(Particles, SimulationSpaceAndGravity) {
    auto& world = MakeEffect("world");
    world.simulationSpace = ParticleEffect::SimulationSpace::World;
    auto& local = MakeEffect("local");
    for (ParticleEffect* e : {&world, &local}) {
        e->shape = ParticleEffect::Shape::Sphere;
        // A zero radius puts the particle exactly at the emitter, and MakeEffect has set the start
        // speed to 0, so its position can be known without regard to random numbers.
        e->shapeRadius = 0;
        e->startLifetime = 5;
        e->transform().SetPosition({1, 0, 0});
        e->Emit(1);
    }
    world.transform().SetPosition({10, 0, 0});
    local.transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_TRUE(Near(world.particles()[0].position, {1, 0, 0}));  // left behind, in world space
    EXPECT_TRUE(Near(local.particles()[0].position, {0, 0, 0}));  // at the emitter, in its space

    // Gravity pulls along world down even when the emitter is turned over.
    local.gravityModifier = 2;
    local.transform().SetEulerAngles({0, 0, 180});
    Step(60);
    // After 60 frames, one second, the world velocity is 2 * 9.81 downwards. It is stored in the
    // emitter's space, which is upside down, so it reads as positive y.
    EXPECT_TRUE(Near(local.particles()[0].velocity, {0, 2 * 9.81f, 0}, 1e-2f));
}

// Particle age runs on scaled time. Were it real time, 120 frames would be 2 s and the particles
// with their 1 s life would be gone.
TEST_F(Particles, FrozenByTimeScaleAndDroppedWhenDisabled) {
    auto& e = MakeEffect("fx");
    e.bursts = {{0, 2}};
    e.startLifetime = 1;
    e.playOnAwake = true;
    e.Play();
    Step();
    const float age = e.particles()[0].age;
    engine.time().timeScale = 0;
    Step(120);
    EXPECT_FLOAT_EQ(e.particles()[0].age, age);
    engine.time().timeScale = 1;

    e.object().SetActive(false);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_TRUE(stops.empty());  // nothing finished; it was switched off
    e.object().SetActive(true);  // plays on awake again, as a pooled effect taken back out
    Step();
    // Two particles and not four: those from before the deactivation were dropped, and the count
    // is the new burst alone.
    EXPECT_EQ(e.particleCount(), 2u);
}

TEST_F(Particles, StoppedListenerMayDeactivateTheEffect) {
    // What a pooled effect does: put itself away the moment it has finished.
    auto& e = MakeEffect("pooled");
    e.bursts = {{0, 1}};
    e.loop = false;
    e.duration = 0.1f;
    e.playOnAwake = true;
    // This runs inside the effect's own stop report, so the effect is switched off while it is
    // still in the middle of updating and has to cope with that.
    e.onStopped.AddListener([&e] { e.object().SetActive(false); });
    e.Play();
    Step(60);
    EXPECT_FALSE(e.object().activeSelf());
    EXPECT_EQ(stops.size(), 1u);
    // Activation alone starts the second run, through playOnAwake. Each run takes about 0.1 s of
    // emission plus 0.5 s of particle life, well within 60 frames, so a second report proves that
    // the first left the effect reusable.
    e.object().SetActive(true);
    Step(60);
    EXPECT_EQ(stops.size(), 2u);
}

// Two runs from the same seed must give exactly equal positions, with no tolerance, and another
// seed must give different ones. This effect does not go through MakeEffect, so it starts by
// itself when added.
TEST_F(Particles, SeededRunsRepeat) {
    auto run = [&](uint64_t seed) {
        Random::InitState(seed);
        auto& e = Create("fx").AddComponent<ParticleEffect>();
        e.emissionRate = 50;
        e.gravityModifier = 0.5f;
        Step(30);
        std::vector<Vector3> out;
        for (const Particle& p : e.particles()) out.push_back(p.position);
        // Removed at once, so the next run has no earlier effect drawing from the same random
        // numbers.
        engine.DestroyImmediate(e.object());
        return out;
    };
    // The three runs take place strictly from left to right, because each declarator is finished
    // before the next begins; the seed set by one cannot be replaced by another halfway.
    const auto a = run(11), b = run(11), c = run(12);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// The cone opens along the emitter's forward, which is turned here to point straight up.
// Velocities are kept in world space so they can be compared with world up, and no frame is
// stepped, so these are the values at birth.
TEST_F(Particles, ConeShapeKeepsWithinItsAngle) {
    auto& e = MakeEffect("cone");
    e.shapeAngle = 20;
    e.startSpeed = 1;
    e.startLifetime = 5;
    e.transform().SetRotation(Quaternion::LookRotation(Vector3::up()));
    e.simulationSpace = ParticleEffect::SimulationSpace::World;
    e.Emit(200);
    for (const Particle& p : e.particles()) {
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::up()), 20.01f);
        EXPECT_NEAR(p.velocity.magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);  // from the disc across the cone's axis
        EXPECT_LE(Vector3(p.position.x, 0, p.position.z).magnitude(), e.shapeRadius + 1e-4f);
    }
}

// The burst of 25 is cut off at the limit of 10. The 10 s life means that no particle dies to make
// room.
TEST_F(Particles, EmissionStopsAtTheParticleLimit) {
    auto& e = MakeEffect("fx");
    e.maxParticles = 10;
    e.startLifetime = 10;
    e.bursts = {{0, 25}};
    e.Play();
    Step();
    EXPECT_EQ(e.particleCount(), 10u);
}

// ---------------------------------------------------------------------------------------------
// Cameras

class Cameras : public RenderParts {
protected:
    // The field of view, clip planes and orthographic size keep the component's defaults; tests
    // change them on the returned camera, and later projections use the new values.
    Camera& MakeCamera(const std::string& name, Vector3 position, Vector3 euler,
                       bool ortho = false) {
        auto& o = Create(name);
        Place(o, position, euler);
        auto& cam = o.AddComponent<Camera>();
        cam.orthographic = ortho;
        return cam;
    }
};

// Whatever the camera's placement, tilt or projection, a point along its forward lands at (270,
// 480), the middle of the 540 by 960 screen. The z of the result is the distance in front of the
// camera.
TEST_F(Cameras, PointStraightAheadIsTheScreenCentre) {
    struct Case {
        Vector3 position, euler;
        bool ortho;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, 10},    {{3, 8, -12}, {30, 0, 0}, false, 5},
        {{0, 5, 0}, {15, 135, 0}, false, 42}, {{-2, 1, 4}, {0, -90, 20}, false, 0.5f},
        {{0, 0, 0}, {0, 0, 0}, true, 10},     {{1, 2, 3}, {45, 45, 0}, true, 3},
    };
    for (const Case& c : cases) {
        auto& cam = MakeCamera("cam", c.position, c.euler, c.ortho);
        SCOPED_TRACE(testing::Message() << "camera at (" << c.position.x << ", " << c.position.y
                                        << ", " << c.position.z << "), ortho " << c.ortho);
        const Vector3 ahead = cam.transform().position() + cam.transform().forward() * c.distance;
        EXPECT_TRUE(Near(cam.WorldToScreenPoint(ahead), {270, 480, c.distance}, 1e-2f));
        EXPECT_TRUE(Near(cam.ViewportToWorldPoint({0.5f, 0.5f, c.distance}), ahead));
        engine.DestroyImmediate(cam.object());
    }
}

// Screen points have their origin at the bottom left with y going up: a point 5 up at depth 5 is
// at y 960, and one 5 down at y 0.
TEST_F(Cameras, ScreenEdgesAndHandedness) {
    // A 90 degree vertical field of view sees as far up as it looks ahead.
    auto& cam = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90;
    // Half the view's height at depth 5 is 5 * tan(45) = 5, and its width is that times the
    // aspect, 540 / 960: about 2.81. At depth 10 both are doubled.
    const float halfWidth = 5 * cam.aspect();
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 5, 5}), {270, 960, 5}));
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({-halfWidth, -5, 5}), {0, 0, 5}));
    EXPECT_TRUE(Near(cam.ScreenToWorldPoint({540, 960, 10}), {2 * halfWidth, 10, 10}));

    // Turned to look along +x, the camera's right is world -z.
    cam.transform().SetEulerAngles({0, 90, 0});
    const Vector3 onRight = cam.WorldToScreenPoint({5, 0, -1});
    EXPECT_GT(onRight.x, 270);
    EXPECT_NEAR(onRight.y, 480, 1e-3f);
    EXPECT_LT(cam.WorldToScreenPoint({-5, 0, 0}).z, 0);  // behind

    // Orthographic: the size is half the view's height, whatever the distance.
    cam.orthographic = true;
    cam.orthographicSize = 4;
    cam.transform().SetEulerAngles({0, 0, 0});
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 4, 1}), {270, 960, 1}));
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 4, 100}), {270, 960, 100}));

    // The screen size is the engine's.
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(cam.pixelWidth(), 1080);
    EXPECT_EQ(cam.pixelHeight(), 1920);
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 0, 7}), {540, 960, 7}));
}

// Goes both ways, world to screen and back, then screen to world and back, so an error in either
// mapping shows even where no expected number is known. Points off the screen have to survive as
// well; they are not clamped to its edges.
TEST_F(Cameras, ScreenAndWorldPointsRoundTrip) {
    const Vector3 worldPoints[] = {
        {0, 0, 10}, {3, -2, 7}, {-4, 6, 25}, {0.1f, 0.1f, 1}, {12, 0, 3},  // the last is off screen
    };
    const Vector3 screenPoints[] = {
        {0, 0, 1}, {540, 960, 50}, {100, 800, 3}, {270, 480, 0.3f}, {-50, 1200, 8}};
    struct Setup {
        Vector3 position, euler;
        bool ortho;
        float fov;
    };
    const Setup setups[] = {{{0, 0, 0}, {0, 0, 0}, false, 60},
                            {{2, 5, -8}, {25, -30, 0}, false, 45},
                            {{0, 3, 0}, {10, 200, 15}, false, 100},
                            {{1, 1, 1}, {35, 10, 0}, true, 60}};
    for (const Setup& s : setups) {
        auto& cam = MakeCamera("cam", s.position, s.euler, s.ortho);
        cam.fieldOfView = s.fov;
        SCOPED_TRACE(testing::Message() << "fov " << s.fov << ", ortho " << s.ortho);
        for (Vector3 local : worldPoints) {
            // Placed relative to the camera so each stays in front of it.
            const Vector3 world = cam.transform().TransformPoint(local);
            const Vector3 screen = cam.WorldToScreenPoint(world);
            // The camera has a scale of one, so the local z of the point is exactly its depth, and
            // that is what the screen point carries.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            EXPECT_TRUE(Near(cam.ScreenToWorldPoint(screen), world));
            EXPECT_TRUE(Near(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(world)), world));
        }
        // These are compared in pixels, hence the wider tolerance than for world units.
        for (Vector3 screen : screenPoints)
            EXPECT_TRUE(
                Near(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(screen)), screen, 1e-2f));
        engine.DestroyImmediate(cam.object());
    }
}

// A ray starts on the near clip plane, not at the camera, even though the screen point given has a
// z of 0. In perspective its direction fans out from the centre.
TEST_F(Cameras, RaysThroughScreenPoints) {
    auto& cam = MakeCamera("cam", {0, 2, -10}, {20, 0, 0});
    const Ray centre = cam.ScreenPointToRay({270, 480, 0});
    EXPECT_TRUE(Near(centre.direction, cam.transform().forward()));
    EXPECT_TRUE(Near(centre.origin,
                     cam.transform().position() + cam.transform().forward() * cam.nearClipPlane));

    // Every point of the ray projects back to the pixel it was cast through.
    const Ray corner = cam.ScreenPointToRay({20, 900, 0});
    EXPECT_NEAR(corner.direction.magnitude(), 1.0f, 1e-5f);
    // Distance 0 is the ray's origin, so the start point is tested along with points further on.
    for (float distance : {0.0f, 1.0f, 30.0f}) {
        const Vector3 s = cam.WorldToScreenPoint(corner.GetPoint(distance));
        EXPECT_NEAR(s.x, 20, 1e-2f);
        EXPECT_NEAR(s.y, 900, 1e-2f);
    }

    cam.orthographic = true;
    // In orthographic view every ray points forward and only its origin varies with the pixel,
    // lying at that pixel's place on the near plane.
    const Ray parallel = cam.ScreenPointToRay({20, 900, 0});
    EXPECT_TRUE(Near(parallel.direction, cam.transform().forward()));
    EXPECT_TRUE(Near(parallel.origin, cam.ScreenToWorldPoint({20, 900, cam.nearClipPlane})));
}

// Depth runs from -1 at the near plane to 1 at the far one in both projections. The camera is at x
// 4 and z 0, so (4, 0, 0.5) is straight ahead at exactly the near distance.
TEST_F(Cameras, ProjectionMapsTheClipPlanesToTheDepthRange) {
    auto& cam = MakeCamera("cam", {4, 0, 0}, {0, 0, 0});
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 200;
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        // The view matrix stands on the right because it applies first: world to camera, then
        // camera to clip space.
        const Matrix4x4 viewProjection = cam.projectionMatrix() * cam.viewMatrix();
        EXPECT_NEAR(viewProjection.MultiplyPoint({4, 0, 0.5f}).z, -1, 1e-4f);
        EXPECT_NEAR(viewProjection.MultiplyPoint({4, 0, 200}).z, 1, 1e-3f);
    }
    EXPECT_TRUE(NearMatrix(cam.viewMatrix() * cam.cameraToWorldMatrix(), Matrix4x4::identity()));
}

// A camera counts only if it is enabled and its object active. Among those a tagged one wins, an
// untagged one is the fallback, and with none left the answer is null.
TEST_F(Cameras, MainPrefersTheTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& plain = MakeCamera("plain", {}, {});
    EXPECT_EQ(Camera::main(), &plain);

    auto& hiddenTagged = MakeCamera("hidden tagged", {}, {});
    hiddenTagged.object().tag = Camera::MainCameraTag;
    hiddenTagged.object().SetActive(false);
    auto& tagged = MakeCamera("tagged", {}, {});
    tagged.object().tag = Camera::MainCameraTag;
    EXPECT_EQ(Camera::main(), &tagged);

    // The preferred camera is off and the other tagged one is still inactive, so the choice falls
    // back to the untagged camera, and it changes again as soon as the hidden one is activated.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &plain);
    hiddenTagged.object().SetActive(true);
    EXPECT_EQ(Camera::main(), &hiddenTagged);
    plain.object().SetActive(false);
    hiddenTagged.object().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);  // the only one left is disabled
}

// ---------------------------------------------------------------------------------------------
// Matrices

using Matrices = RenderParts;

// Both products are checked, and a point is sent through and back, which for the perspective
// matrices also covers the division by w.
TEST_F(Matrices, InverseRoundTrips) {
    const Matrix4x4 cases[] = {
        Matrix4x4::identity(),
        Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, 1}),
        Matrix4x4::TRS({-5, 0, 9}, Quaternion::Euler(80, -45, 170), {2, 0.5f, 3}),
        Matrix4x4::Perspective(60, 9.0f / 16.0f, 0.3f, 1000),
        Matrix4x4::Orthographic(-3, 3, -5, 5, 0.1f, 50),
        Matrix4x4::Perspective(45, 1.5f, 1, 100) *
            Matrix4x4::TRS({0, 4, -2}, Quaternion::Euler(15, 0, 0), {1, 1, 1}),
    };
    // Off every axis and with a z other than 0, so that no element of the matrices drops out and
    // the perspective division is defined.
    const Vector3 probe{0.7f, -1.3f, 4.2f};
    for (const Matrix4x4& m : cases) {
        const Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity()));
        EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity()));
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(probe)), probe));
    }
    // A scale of 0 in y flattens space and cannot be undone. The result is the zero matrix, which
    // callers can test for, rather than infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

// The matrix has to agree with the transform it was built from: scale first, then rotation, then
// position. The uneven scale and turns about all three axes would expose a wrong order.
TEST_F(Matrices, PlacementMatchesTheTransform) {
    auto& o = Create("o");
    Place(o, {3, -1, 2}, {30, 60, -15}, {2, 3, 0.5f});
    const Matrix4x4 m = Matrix4x4::TRS(o.transform().position(), o.transform().rotation(),
                                       o.transform().localScale());
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-2, 5, 3}}) {
        EXPECT_TRUE(Near(m.MultiplyPoint(p), o.transform().TransformPoint(p)));
        // A placement has no perspective part, so leaving out the division by w gives the same
        // point.
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), o.transform().TransformPoint(p)));
        // Vectors are scaled and turned but not moved, so the position (3, -1, 2) must not show in
        // this result.
        EXPECT_TRUE(Near(m.MultiplyVector(p), o.transform().TransformVector(p)));
    }
    EXPECT_TRUE(NearMatrix(m.transpose().transpose(), m));
    // Rotation and position leave volume alone, so the determinant is the product of the scales: 2
    // * 3 * 0.5 = 3.
    EXPECT_NEAR(m.determinant(), 2 * 3 * 0.5f, 1e-4f);
}

}  // namespace
