// Colour zones: a zone shows its colour from its creation (the visual's second material, its
// sprays), and each run of the player through it pulses the phone, plays the scene's colour burst
// in the zone's colour and runs onColorChange; anything else passing through is ignored.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/DataBankFixture.h"
#include "game/ending/SkinColorCustomisator.h"
#include "game/ending/SkinColorExplosion.h"

namespace {

using game::SkinColorCustomisator;

// Differs from the trim colour and from the white that the burst is reset to, so finding it on a
// material or an effect shows that the zone put it there.
const engine::Color kZone{0.9f, 0.2f, 0.6f, 1};
const engine::Color kTrim{0.1f, 0.1f, 0.1f, 1};

// SetUp makes the burst and the runner, and each test adds its zone with Zone, since one of them
// needs a faulty one. Nothing is stepped in either, so what a test sees right after Zone comes
// from the creation.
class SkinColorTest : public testing_support::DataBankTest {
protected:
    engine::ParticleEffect* burst = nullptr;
    engine::SceneObject* runner = nullptr;
    int changes = 0;

    void SetUp() override {
        DataBankTest::SetUp();
        // The recorded pulses are static and would carry over from one test to the next, which
        // would upset the counts.
        engine::Haptics::ClearRecorded();
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& explosion = Create("ColorBurst");
        burst = &explosion.AddComponent<engine::ParticleEffect>();
        // Silent unless told to play, so a burst seen emitting was started by a zone.
        burst->playOnAwake = false;
        burst->loop = false;
        burst->duration = 0.2f;
        explosion.AddComponent<game::SkinColorExplosion>();
        runner = &Create("Runner");
        runner->tag = "Player";
        runner->AddComponent<engine::BoxCollider>();
        // Kinematic because RunThrough moves the runner by its transform.
        runner->AddComponent<engine::PhysicsBody>().isKinematic = true;
    }

    // A zone at z = 5 whose visual has `materials` materials, with two sprays.
    SkinColorCustomisator& Zone(int materials = 2) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Zone");
        o.transform().SetPosition({0, 0, 5});
        // A trigger, so the runner can pass through and be noticed instead of being stopped.
        o.AddComponent<engine::BoxCollider>().isTrigger = true;
        auto& visual = o.AddComponent<engine::MeshRenderer>();
        std::vector<engine::Ref<engine::MaterialAsset>> assets;
        // Every material starts in the trim colour, so the one slot that turns out in the zone's
        // colour stands out.
        for (int i = 0; i < materials; ++i)
            assets.emplace_back(&MakeAsset<engine::MaterialAsset>(
                "ZoneMaterial" + std::to_string(i), [](auto& m) { m.baseColor = kTrim; }));
        visual.SetSharedMaterials(assets);
        auto& zone = o.AddComponent<SkinColorCustomisator>();
        zone.mcolor = kZone;
        zone.visualRenderer = &visual;
        for (int i = 0; i < 2; ++i) {
            auto& spray = Create("Spray", &o.transform()).AddComponent<engine::ParticleEffect>();
            // Off on awake, so an emitting spray has been started by the zone.
            spray.playOnAwake = false;
            zone.mySprayfx.emplace_back(&spray);
        }
        zone.onColorChange.AddListener([this] { ++changes; });
        return zone;
    }

    // From z = 0 through the zone and out past it.
    // `eachFrame` runs after every step on the way.
    void RunThrough(const std::function<void()>& eachFrame = {}) {
        // Back in front of the zone, with one frame spent there, so that a second run enters it
        // anew.
        runner->transform().SetPosition({0, 0, 0});
        Step();
        // 40 steps of 0.25 lead from z = 0 to z = 10, with the zone at 5 in the middle.
        for (int i = 0; i < 40; ++i) {
            runner->transform().Translate({0, 0, 0.25f});
            Step();
            // Calling an empty std::function throws, and the default argument is empty.
            if (eachFrame) eachFrame();
        }
    }
    static size_t MediumPulses() {
        size_t n = 0;
        // A comparison adds 1 or 0, so pulses of another strength are left out.
        for (auto p : engine::Haptics::Recorded()) n += p == engine::HapticPulse::Medium;
        return n;
    }
};

TEST_F(SkinColorTest, TheZoneShowsItsColourFromItsCreation) {
    SkinColorCustomisator& zone = Zone();
    const auto& materials = zone.visualRenderer->materials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].GetColor("_BaseColor"), kTrim);
    EXPECT_EQ(materials[1].GetColor("_BaseColor"), kZone);
    // The renderer's own materials take the colour while the shared asset keeps its own; otherwise
    // one zone would recolour everything that uses the material.
    EXPECT_EQ(zone.visualRenderer->sharedMaterials()[1]->baseColor, kTrim)
        << "the asset is left as authored";
    for (const auto& spray : zone.mySprayfx) {
        EXPECT_EQ(spray->startColor, kZone);
        EXPECT_TRUE(spray->isEmitting());
    }
    EXPECT_FALSE(burst->isPlaying()) << "the burst waits for the player";
}

TEST_F(SkinColorTest, EachRunOfThePlayerPlaysTheBurstInTheZonesColour) {
    Zone();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Puts the burst back to silent and white, so the second run has to start and colour it
        // again and cannot pass on what the first one left.
        burst->Stop(true, engine::ParticleEffect::StopBehavior::StopEmittingAndClear);
        burst->startColor = engine::Color::white();
        bool played = false;
        // Watched frame by frame, since the burst lasts 0.2 s and may be over before the run is.
        RunThrough([&] { played = played || burst->isEmitting(); });
        EXPECT_TRUE(played);
        EXPECT_EQ(burst->startColor, kZone);
        // One change for each run, although the runner spends several frames in the zone.
        EXPECT_EQ(changes, run);
        EXPECT_EQ(MediumPulses(), static_cast<size_t>(run));
    }
}

TEST_F(SkinColorTest, OtherTagsPassThroughUnnoticed) {
    Zone();
    // The same runner on the same way, with only the tag changed, so the tag alone accounts for
    // the silence.
    runner->tag = "Untagged";
    RunThrough();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(MediumPulses(), 0u);
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(SkinColorTest, AVisualWithOneMaterialIsAnErrorNamingTheZone) {
    // Opened before Zone, because the error is logged while the zone is being created.
    engine::LogCapture capture;
    Zone(1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "SkinColorCustomisator 'Zone'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "sharedMaterials[1]"));
}

TEST_F(SkinColorTest, TheBurstOfABareInstanceIsANullReference) {
    // With the scene's burst gone, Instance has to make one itself, on an object that carries no
    // particle effect. Toggle then has nothing to play and throws.
    engine.DestroyImmediate(burst->object());
    game::SkinColorExplosion& bare = game::SkinColorExplosion::Instance();
    Step();
    EXPECT_NE(bare.object().name, "ColorBurst") << "made by Instance, not the scene's";
    EXPECT_THROW(bare.Toggle(kZone), engine::NullReferenceError);
}

}  // namespace
