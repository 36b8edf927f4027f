// The catalogue's authoring checks on small documents (every run value covered for each theme,
// store keys present, unique and clear of every other stored key), and the shipped catalogue:
// it passes them, gives every dog stage two collectibles or more, and each collectible's model
// is its own and idles from its creation.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/GameSceneFixture.h"
#include "game/ending/DogCollectingObject.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/SkinManager.h"
#include "game/run/ObjectDataBank.h"

namespace {

using testing_support::AllProblems;

// A collectible of the fixtures: name, key, range.
std::string Skin(const std::string& name, const std::string& key, long long start, long long end) {
    // The texts are pasted into the JSON as they are, so names and keys must not contain quotes or
    // backslashes. The Catalogue helper relies on this exact spelling and spacing to find the name
    // again.
    return R"({"type": "SkinData", "name": ")" + name + R"(", "fields": {"save_StoreKey": ")" +
           key + R"(", "startingUnit": )" + std::to_string(start) + R"(, "endUnit": )" +
           std::to_string(end) + R"(, "dataDogCollectingObject": {"prefab": "Pup"}}})";
}

// Puts the collectibles, then `extra`, then the bank listing the collectibles into one document.
// The bank follows `extra` directly, so a non-empty `extra` has to end with its own comma.
std::string Catalogue(const std::vector<std::string>& skins, const std::string& extra = "") {
    std::string assets, list;
    for (size_t i = 0; i < skins.size(); ++i) {
        // The comma is right after the last one too, as the bank still follows. Without
        // collectibles the list is an empty array and the document stays valid.
        assets += skins[i] + ",\n";
        // Skips the 9 characters of the name's label with its opening quote; what is left up to
        // the next quote is the name. Skins A and B give {"asset": "A"}, {"asset": "B"}.
        const std::string name = skins[i].substr(skins[i].find("\"name\": \"") + 9);
        list += std::string(i ? ", " : "") + R"({"asset": ")" + name.substr(0, name.find('"')) +
                R"("})";
    }
    return R"({"assets": [)" + assets + extra +
           R"({"type": "SkinDataBank", "name": "Bank", "fields": {"skinDatasList": [)" + list +
           "]}}]}";
}

// The asset must match exactly, while field and message need only contain the text given, so a
// check's wording can grow around it.
struct Finding {
    std::string path;     // the asset
    std::string field;    // contains
    std::string message;  // contains
};

class SkinCatalogueCheckTest : public testing_support::DataBankTest {
protected:
    // Declared before the loader, which is built with a reference to it; members are constructed
    // in this order.
    engine::AssetLibrary library;
    // The problems are expected here, so they are kept for the test to read instead of being
    // logged.
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};

    void Load(const std::string& catalogue) {
        // The prefab comes along in a document of its own because the collectibles refer to "Pup";
        // left out, that reference would have nothing to resolve to.
        loader.Load(
            {{"pup.json", R"({"template": {"name": "Pup"}})"}, {"catalogue.json", catalogue}});
    }
};

// Each case is a whole catalogue with the complete list of its problems, so a check that reports
// too much fails as surely as one that misses something.
TEST_F(SkinCatalogueCheckTest, FindsHolesAndKeyClashesNamingFileAssetAndField) {
    struct Case {
        const char* what;
        // The key cases let the first collectible cover 0 to INT_MAX, so that no hole is reported
        // beside the clash. The overlap with the second one's 0 to 9 is allowed, as the first case
        // shows.
        std::string catalogue;
        // In the order in which the loader lists them, as the two lists are compared index by
        // index.
        std::vector<Finding> findings;
    };
    // Ranges include both ends: 0 to 10 and 12 upwards leave just 11, reported as "11 to 11". In
    // the case open at both ends, only 5 to 100 counts: -20 to -1 lies below the run values, and
    // 200 to 100 is the wrong way round and covers nothing. That leaves 0 to 4 and 101 to
    // 2147483647. A clash between two collectibles is reported twice, once at each.
    const Case cases[] = {
        {"covered, overlapping",
         Catalogue({Skin("A", "a", 0, 100), Skin("B", "b", 50, INT_MAX)}),
         {}},
        {"a hole",
         Catalogue({Skin("A", "a", 0, 10), Skin("B", "b", 12, INT_MAX)}),
         {{"Bank", "skinDatasList", "theme DOG covers the run values 11 to 11;"}}},
        {"bottom and top open",
         Catalogue({Skin("A", "a", 5, 100), Skin("B", "b", -20, -1), Skin("C", "c", 200, 100)}),
         {{"Bank", "skinDatasList", "the run values 0 to 4, 101 to 2147483647;"}}},
        {"empty catalogue",
         Catalogue({}),
         {{"Bank", "skinDatasList", "the run values 0 to 2147483647;"}}},
        {"empty key",
         Catalogue({Skin("A", "", 0, INT_MAX)}),
         {{"A", "save_StoreKey", "the key is empty"}}},
        {"same key",
         Catalogue({Skin("A", "dog", 0, INT_MAX), Skin("B", "dog", 0, 9)}),
         {{"A", "save_StoreKey", "\"dog\" of 'A' is also the owned flag of 'B'"},
          {"B", "save_StoreKey", "\"dog\" of 'B' is also the owned flag of 'A'"}}},
        {"a derived key",
         Catalogue({Skin("A", "dog", 0, INT_MAX), Skin("B", "dog_justUnlocked", 0, 9)}),
         {{"A", "save_StoreKey", "\"dog_justUnlocked\" of 'A' is also the owned flag of 'B'"},
          {"B", "save_StoreKey", "is also the just-unlocked flag of 'A'"}}},
        {"the level number",
         Catalogue({Skin("A", "CurrentLevelID", 0, INT_MAX)}),
         {{"A", "save_StoreKey", "is also the saved level number"}}},
        {"the money",
         Catalogue({Skin("A", "MoneyData_Value", 0, INT_MAX)}),
         {{"A", "save_StoreKey", "is also the money"}}},
        {"a player's setting",
         Catalogue({Skin("A", "Settings_Volume", 0, INT_MAX)}),
         {{"A", "save_StoreKey", "is also one of the player's settings"}}},
        {"an upgrade's level",
         Catalogue({Skin("A", "Boost_LEVEL", 0, INT_MAX)},
                   R"({"type": "FloatScriptableData", "name": "BoostValue"},
                      {"type": "FloatScriptableData", "name": "BoostCost"},
                      {"type": "UpgradeData", "name": "Boost",
                       "fields": {"upgrade_NAME_STOREKEY": "Boost", "baseMoneyCost": 100,
                                  "upgradeValueFloatData": {"asset": "BoostValue"},
                                  "upgradeMoneyCostFloatData": {"asset": "BoostCost"}}},)"),
         {{"A", "save_StoreKey", "is also the level of upgrade 'Boost'"}}},
        {"a level's progress",
         Catalogue({Skin("A", "LevelData_L1_CurrentState", 0, INT_MAX)},
                   R"({"type": "LevelData", "name": "L1",
                       "fields": {"levelTemplate": {"prefab": "Pup"}}},)"),
         {{"A", "save_StoreKey", "is also the progress of level 'L1'"}}},
    };
    // Some clashes are with keys made from a name: "dog" also stands for "dog_justUnlocked", the
    // upgrade "Boost" stores "Boost_LEVEL" and the level L1 stores "LevelData_L1_CurrentState". A
    // check of the authored keys alone would miss them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh library and loader for each case, since the cases use the same asset names A, B
        // and Bank again.
        engine::AssetLibrary own;
        engine::ContentLoader l{testing_support::GameRegistry(), own, {.logProblems = false}};
        l.Load({{"pup.json", R"({"template": {"name": "Pup"}})"}, {"catalogue.json", c.catalogue}});
        const auto& problems = l.problems();
        // Fatal, because the loop below reads the findings with the index of the problem.
        ASSERT_EQ(problems.size(), c.findings.size()) << AllProblems(l);
        for (size_t i = 0; i < problems.size(); ++i) {
            const engine::ContentProblem& p = problems[i];
            const Finding& f = c.findings[i];
            EXPECT_TRUE(p.isError()) << p.ToString();
            EXPECT_EQ(p.file, "catalogue.json") << p.ToString();
            // A clash is pinned to the collectible that has the key, not to the bank that lists
            // it.
            EXPECT_EQ(p.path, f.path) << p.ToString();
            EXPECT_NE(p.field.find(f.field), std::string::npos) << p.ToString();
            EXPECT_NE(p.message.find(f.message), std::string::npos) << p.ToString();
        }
    }
}

TEST_F(SkinCatalogueCheckTest, AnEmptyEntryIsReported) {
    // Written out by hand because the Catalogue helper can only list collectibles that exist. A
    // covers every run value, so the empty entry is the one thing left to report.
    Load(R"({"assets": [)" + Skin("A", "a", 0, INT_MAX) +
         R"(, {"type": "SkinDataBank", "name": "Bank",
              "fields": {"skinDatasList": [{"asset": "A"}, null]}}]})");
    ASSERT_EQ(loader.problems().size(), 1u) << AllProblems(loader);
    EXPECT_NE(loader.problems()[0].field.find("skinDatasList[1]"), std::string::npos)
        << AllProblems(loader);
}

// Works on the real content, so it fails when the catalogue is edited into a state the game cannot
// use, even if no code has changed.
class ShippedCatalogueTest : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        bank = library.Find<game::SkinDataBank>("DogCatalogue");
        // A fatal failure in SetUp keeps the test body from running, so the tests use the bank
        // without checking it again.
        ASSERT_NE(bank, nullptr);
    }
    game::SkinDataBank* bank = nullptr;
};

TEST_F(ShippedCatalogueTest, EveryDogStageHasTwoCollectiblesOrMoreWithNamesAndKeysOfTheirOwn) {
    auto* stages = library.Find<game::ObjectDataBank>("DogStages");
    ASSERT_NE(stages, nullptr);
    // Sets drop duplicates, so a size below the number of collectibles means that two share a name
    // or a key.
    std::set<std::string> names, keys;
    for (const auto& skin : bank->skinDatasList) {
        names.insert(skin->skinName);
        keys.insert(skin->save_StoreKey);
        EXPECT_GT(skin->peopleOwningPercentage, 0);
        EXPECT_LE(skin->peopleOwningPercentage, 100);
    }
    EXPECT_EQ(names.size(), bank->skinDatasList.size());
    EXPECT_EQ(keys.size(), bank->skinDatasList.size());
    const auto& list = stages->objectDatasList;
    for (size_t i = 0; i < list.size(); ++i) {
        // A stage lasts from its own value to one below the next stage's, and the last one to
        // INT_MAX. If two stages started at 0 and 25, the first would span 0 to 24. This takes the
        // list to be in ascending order.
        const long long low = list[i]->unitDisplay;
        const long long high = i + 1 < list.size() ? list[i + 1]->unitDisplay - 1 : INT_MAX;
        int within = 0;
        // Counts only collectibles whose range holds the whole stage. Two that each cover half of
        // it would leave single values with one choice.
        for (const auto& skin : bank->skinDatasList)
            within += skin->startingUnit <= low && high <= skin->endUnit;
        EXPECT_GE(within, 2) << list[i]->name;
    }
}

TEST_F(ShippedCatalogueTest, EachModelIsItsOwnIdlesAndTurnsToTheWorldAxes) {
    // One text per model, gathered over the whole loop; two models that look alike give the same
    // text and make the set too small.
    std::set<std::string> looks;
    for (const auto& skin : bank->skinDatasList) {
        SCOPED_TRACE(skin->name);
        engine::SceneObject& model = engine.Instantiate(*skin->dataDogCollectingObject);
        auto* dog = model.GetComponent<game::DogCollectingObject>();
        ASSERT_NE(dog, nullptr);
        // Both references are used below without a further check, so a model lacking one ends the
        // test here.
        ASSERT_TRUE(dog->dogPivot && dog->dogAnimator);
        // What sets one apart: its size, and the colours and shapes of its parts.
        std::string look = std::to_string(dog->dogPivot->transform().localScale().x);
        for (auto* r : model.GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Color c = r->material().color();
            // The part's name, shape and colour are joined into the text. Alpha is left out, so a
            // difference in transparency alone does not count.
            look += "|" + r->object().name + std::to_string(static_cast<int>(r->primitive)) +
                    std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b);
        }
        looks.insert(look);

        // Turned away first, because a model that already faced the world axes would pass the last
        // check without having moved.
        model.transform().SetEulerAngles({0, 90, 0});
        Step();
        // Asked after one frame and before any call to the model, so the idling must come from the
        // prefab itself.
        EXPECT_TRUE(dog->dogAnimator->IsInState("Idle"));
        dog->SetEndingAnimation();
        Step(15);
        // Halfway there it must still be more than 1 degree off, which shows that the turn takes
        // time and is no jump. After 31 frames in all it has arrived, to within 0.1 degree.
        EXPECT_GT(engine::Quaternion::Angle(dog->dogPivot->transform().rotation(),
                                            engine::Quaternion::identity()),
                  1.0f);
        Step(16);
        EXPECT_LT(engine::Quaternion::Angle(dog->dogPivot->transform().rotation(),
                                            engine::Quaternion::identity()),
                  0.1f);
        engine.DestroyImmediate(model);
    }
    // Compared after the loop, as only then has every model added its text.
    EXPECT_EQ(looks.size(), bank->skinDatasList.size());
}

TEST_F(ShippedCatalogueTest, TheGameSceneDrawsACollectibleForAnyRunValue) {
    BootGameScene();
    game::SkinManager& manager = game::SkinManager::Instance();
    // The draws below say something about the shipped catalogue only if the scene's manager really
    // uses it.
    ASSERT_EQ(manager.mySkinDataBank.get(), bank);
    EXPECT_EQ(manager.playerCurrentThematic->Value(), game::NullableString("DOG"));
    // The lowest and the highest run value, and the neighbours 24 and 25, 2999 and 3000, where a
    // range that ends one too early or too late would show.
    for (int value : {0, 24, 25, 2999, 3000, INT_MAX}) {
        manager.playerCalendarYear->SetValue(value);
        // The run value has to be set before the draw, which is made for the value current at that
        // moment.
        manager.SetFinalSkin();
        ASSERT_TRUE(manager.GetFinalSkinData()) << value;
        // Several collectibles can match one value, so the test asks whether the drawn one fits
        // and not which one it is.
        EXPECT_TRUE(manager.GetFinalSkinData()->CheckIfUnitMatchTimeline(value)) << value;
    }
    // Each collectible's stage link is the stage of the scene's player for its lowest value.
    auto* stages = library.Find<game::ObjectDataBank>("DogStages");
    ASSERT_NE(stages, nullptr);
    for (const auto& skin : bank->skinDatasList) {
        // The link is worked out by this call, so it must come before the comparison. Addresses
        // are compared: it has to be the very same stage asset.
        skin->UpdateObjectLink();
        EXPECT_EQ(skin->objectDataLink.get(), &stages->GetObjectInTimeline(skin->startingUnit))
            << skin->name;
    }
    // A pair written out by name, since the loop would not notice if the link and the lookup were
    // wrong in the same way.
    EXPECT_EQ(library.Find<game::SkinData>("NoodleSkin")->objectDataLink.get(),
              library.Find<game::ObjectData>("Dog2Stage"));
}

}  // namespace
