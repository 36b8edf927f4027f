// DogCoat: the shared dog body dressed from a few materials and an ear shape.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/DataBankFixture.h"
#include "game/run/DogCoat.h"

namespace {

using engine::Color;

// The tests share one pattern: Build makes an inactive dog, the test fills in the coat's
// materials, and Dress activates it. The dog pointers are null until Build has run.
class DogCoatTest : public testing_support::DataBankTest {
protected:
    engine::MaterialAsset& Paint(const std::string& name, Color c) {
        return MakeAsset<engine::MaterialAsset>(name, [c](auto& m) { m.baseColor = c; });
    }
    engine::MeshRenderer& Part(const std::string& name, engine::SceneObject& parent) {
        auto& r = Create(name, &parent.transform()).AddComponent<engine::MeshRenderer>();
        // Parts start in a grey that no role uses, so a part the coat did not touch can be told
        // from one it dressed.
        r.SetSharedMaterial(&authored);
        return r;
    }

    // A body of one part per role, inactive until Dress, so the coat dresses on creation.
    void Build() {
        // Tests call this once per case. Earlier dogs stay in the scene, and the pointers move on
        // to the newest one.
        dog = &Create("Dog");
        dog->SetActive(false);
        coat = &dog->AddComponent<game::DogCoat>();
        pointy = &Create("PointyEars", &dog->transform());
        floppy = &Create("FloppyEars", &dog->transform());
        coat->coatParts = {&Part("Torso", *dog)};
        // One ear part sits under each pair, so the list spans the pair that is shown and the one
        // that is hidden.
        coat->earParts = {&Part("EarLeft", *pointy), &Part("EarRight", *floppy)};
        coat->muzzleParts = {&Part("Snout", *dog)};
        coat->patchParts = {&Part("Saddle", *dog)};
        coat->pointyEarPair = pointy;
        coat->floppyEarPair = floppy;
    }
    void Dress() { dog->SetActive(true); }
    // Looks at the first part only, which is enough with one part per role. The list must not be
    // empty, as front() on an empty vector is undefined.
    Color Of(const std::vector<engine::Ref<engine::MeshRenderer>>& parts) const {
        return parts.front()->material().color();
    }

    engine::MaterialAsset& authored = Paint("CoatTestAuthored", Color(0.5f, 0.5f, 0.5f));
    engine::MaterialAsset& golden = Paint("CoatTestGolden", Color(0.9f, 0.7f, 0.3f));
    engine::MaterialAsset& black = Paint("CoatTestBlack", Color(0.1f, 0.1f, 0.1f));
    engine::MaterialAsset& cream = Paint("CoatTestCream", Color(0.95f, 0.9f, 0.8f));
    engine::MaterialAsset& white = Paint("CoatTestWhite", Color(1, 1, 1));
    engine::SceneObject* dog = nullptr;
    game::DogCoat* coat = nullptr;
    engine::SceneObject* pointy = nullptr;
    engine::SceneObject* floppy = nullptr;
};

TEST_F(DogCoatTest, EachRoleWearsItsMaterialOrTheCoat) {
    struct Case {
        const char* what;
        engine::MaterialAsset* coat;
        engine::MaterialAsset* ears;
        engine::MaterialAsset* muzzle;
        engine::MaterialAsset* patch;
        Color body, earColour, muzzleColour;
        bool patchShown;
    };
    const Color a = authored.baseColor;
    // A null ear or muzzle material falls back to the coat, so "coat only" is golden all over.
    // With no coat either, the muzzle keeps its authored grey while the ears still turn black. The
    // patch has no fallback: without a material its part is hidden.
    const Case cases[] = {
        {"coat only", &golden, nullptr, nullptr, nullptr, golden.baseColor, golden.baseColor,
         golden.baseColor, false},
        {"every role", &golden, &black, &cream, &white, golden.baseColor, black.baseColor,
         cream.baseColor, true},
        {"no coat keeps the parts' own", nullptr, &black, nullptr, nullptr, a, black.baseColor, a,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        coat->coat = c.coat;
        coat->ears = c.ears;
        coat->muzzle = c.muzzle;
        coat->patch = c.patch;
        Dress();
        EXPECT_EQ(Of(coat->coatParts), c.body);
        EXPECT_EQ(coat->earParts[0]->material().color(), c.earColour);
        // Both ears are compared although only one pair shows, so the hidden pair must be painted
        // too.
        EXPECT_EQ(coat->earParts[1]->material().color(), c.earColour);
        EXPECT_EQ(Of(coat->muzzleParts), c.muzzleColour);
        EXPECT_EQ(coat->patchParts.front()->object().activeSelf(), c.patchShown);
        // The colour matters only for a visible patch, and the one row that shows it uses white.
        if (c.patchShown) {
            EXPECT_EQ(Of(coat->patchParts), white.baseColor);
        }
    }
}

TEST_F(DogCoatTest, OneEarPairShowsAndDressingAgainChangesNothing) {
    for (bool floppyEars : {false, true}) {
        SCOPED_TRACE(floppyEars ? "floppy" : "pointy");
        Build();
        coat->coat = &golden;
        coat->patch = &black;
        coat->floppyEars = floppyEars;
        Dress();
        EXPECT_EQ(pointy->activeSelf(), !floppyEars);
        EXPECT_EQ(floppy->activeSelf(), floppyEars);
        // The second Apply must set the pairs from `floppyEars` and not flip them, or the wrong
        // ears would show after an even number of calls.
        coat->Apply();
        EXPECT_EQ(pointy->activeSelf(), !floppyEars);
        EXPECT_EQ(floppy->activeSelf(), floppyEars);
        EXPECT_EQ(Of(coat->coatParts), golden.baseColor);
        EXPECT_TRUE(coat->patchParts.front()->object().activeSelf());
    }
}

TEST_F(DogCoatTest, AMissingEarPairOrPartIsANullReference) {
    // The dog is never activated here. Apply is called directly, so the error comes straight back
    // to EXPECT_THROW.
    Build();
    coat->coat = &golden;
    coat->floppyEarPair = nullptr;
    EXPECT_THROW(coat->Apply(), engine::NullReferenceError);
    // The pair is put back first, so that the second throw can only come from the null part.
    coat->floppyEarPair = floppy;
    // The null entry follows a valid torso, so the check covers a gap further down the list and
    // not just at its start.
    coat->coatParts.emplace_back(nullptr);
    EXPECT_THROW(coat->Apply(), engine::NullReferenceError);
}

}  // namespace
