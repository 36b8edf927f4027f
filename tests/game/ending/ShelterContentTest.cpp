// The shelter's content: the loading check of a shelter against its catalogue (a place for every
// collectible, no empty place), and the shipped template: fourteen places for the fourteen dogs of
// the catalogue, its own camera, the title, the count and the Back button left for the scene to
// wire, filled from the save as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContentProblems.h"
#include "engine/core/Screen.h"
#include "engine/input/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "game/GameSceneFixture.h"
#include "game/ending/EndingEvents.h"
#include "game/ending/ShelterSpawnPoint.h"
#include "game/ending/ShelterSystem.h"
#include "game/ending/SkinDataBank.h"
#include "game/framework/SaveData.h"

namespace {

using testing_support::AllProblems;

// These cases only load content and read the loader's problems; no scene is booted.
class ShelterCheckTest : public testing_support::DataBankTest {};

// A catalogue of three and a shelter template listing `places`.
std::vector<engine::ContentSource> Shelter(const std::string& places) {
    std::string skins, list;
    for (const char* name : {"A", "B", "C"}) {
        skins += std::string(R"({"type": "SkinData", "name": ")") + name +
                 R"(", "fields": {"save_StoreKey": ")" + name +
                 R"(", "endUnit": 2147483647, "dataDogCollectingObject": {"prefab": "Pup"}}},)";
        // The list entries are joined by leading commas because a bracket closes them, while each
        // skin above ends in a comma because the bank asset follows it in the same array.
        list += std::string(list.empty() ? "" : ", ") + R"({"asset": ")" + name + R"("})";
    }
    // All four places exist as children in every case, and only `places` decides which are listed,
    // so the check has to count list entries, not children. Each place has its confetti and each
    // dog its prefab, which leaves the list as the only source of problems.
    return {{"pup.json", R"({"template": {"name": "Pup"}})"},
            {"bank.json", R"({"assets": [)" + skins +
                              R"({"type": "SkinDataBank", "name": "Bank", "fields": {
                                  "skinDatasList": [)" +
                              list + "]}}]}"},
            {"shelter.json", R"({"template": {"name": "Home", "components": [
               {"type": "ShelterSystem", "fields": {"mysSkinDataBank": {"asset": "Bank"},
                                                    "shelterSpawnPointList": [)" +
                                 places + R"(]}}],
               "children": [
                 {"name": "P1", "components": [{"type": "ShelterSpawnPoint", "id": "p1",
                   "fields": {"confettiFX": {"ref": "fx"}}}]},
                 {"name": "P2", "components": [{"type": "ShelterSpawnPoint", "id": "p2",
                   "fields": {"confettiFX": {"ref": "fx"}}}]},
                 {"name": "P3", "components": [{"type": "ShelterSpawnPoint", "id": "p3",
                   "fields": {"confettiFX": {"ref": "fx"}}}]},
                 {"name": "P4", "components": [{"type": "ShelterSpawnPoint", "id": "p4",
                   "fields": {"confettiFX": {"ref": "fx"}}}]},
                 {"name": "Fx", "components": [{"type": "ParticleEffect", "id": "fx"}]}]}})"}};
}

TEST_F(ShelterCheckTest, AShelterNeedsAPlaceOfItsOwnForEachCollectible) {
    struct Case {
        const char* what;
        // JSON pasted as it stands between the list's brackets: references or null, separated by
        // commas, or nothing for an empty list.
        std::string places;
        std::vector<std::string> findings;  // in the field, the message contains
    };
    // The null and the repeated entry both sit in lists of three, so the count matches the three
    // collectibles and only the faulty entry is reported. Four places for three dogs is allowed.
    const Case cases[] = {
        {"one each", R"({"ref": "p1"}, {"ref": "p2"}, {"ref": "p3"})", {}},
        {"one more than needed",
         R"({"ref": "p1"}, {"ref": "p2"}, {"ref": "p3"}, {"ref": "p4"})",
         {}},
        {"one short",
         R"({"ref": "p1"}, {"ref": "p2"})",
         {"2 places for the 3 collectibles of 'Bank'"}},
        {"none", "", {"0 places for the 3 collectibles of 'Bank'"}},
        {"an empty one",
         R"({"ref": "p1"}, null, {"ref": "p3"})",
         {"[1]: the entry is empty; name a ShelterSpawnPoint"}},
        // Two dogs would stand on one place, and the last place would stay bare.
        {"one twice",
         R"({"ref": "p1"}, {"ref": "p2"}, {"ref": "p1"})",
         {"[2]: the entry repeats [0]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads the same asset names again, so it gets its own library and loader, and
        // its problems are not mixed with another case's. Logging is off because most of the
        // problems are expected.
        engine::AssetLibrary own;
        engine::ContentLoader loader{testing_support::GameRegistry(), own, {.logProblems = false}};
        loader.Load(Shelter(c.places));
        const auto& problems = loader.problems();
        // An ASSERT, because the loop below indexes the findings by the problem's position; the
        // findings therefore also have to be listed in the order the loader reports them.
        ASSERT_EQ(problems.size(), c.findings.size()) << AllProblems(loader);
        for (size_t i = 0; i < problems.size(); ++i) {
            const engine::ContentProblem& p = problems[i];
            EXPECT_TRUE(p.isError()) << p.ToString();
            EXPECT_EQ(p.file, "shelter.json") << p.ToString();
            EXPECT_EQ(p.path, "Home") << p.ToString();
            EXPECT_NE(p.field.find("shelterSpawnPointList"), std::string::npos) << p.ToString();
            EXPECT_NE(p.ToString().find(c.findings[i]), std::string::npos) << p.ToString();
        }
    }
}

class ShelterContentTest : public testing_support::GameSceneTest {
protected:
    game::ShelterSystem* shelter = nullptr;
    int unlocks = 0;

    void SetUp() override {
        // The save is emptied before the base sets up, so the dogs counted as kept are those a
        // test writes afterwards.
        game::SaveData::Store().DeleteAll();
        GameSceneTest::SetUp();
    }

    // The catalogue read from the save as it stands, then the template as a scene of its own.
    void BuildShelter() {
        // Tests write their keys before calling BuildShelter, because the catalogue takes in the
        // save here, ahead of the shelter's boot.
        library.Find<game::SkinDataBank>("DogCatalogue")->InitDataBank();
        // Listening starts before Boot, so an unlock announced while the scene starts would be
        // counted too.
        unlockListener_.Listen(game::EndingEvents::shelterUnlocked(),
                               [this](const auto&) { ++unlocks; });
        ASSERT_TRUE(loader.Load({{"home.json", R"({"scene": "home", "objects": [
          {"prefab": "Shelter", "name": "Shelter", "transform": {"position": [600, 0, 0]}}]})"}}))
            << AllProblems(loader);
        engine::Screen::SetSize(kWidth, kHeight);
        engine.SetContent(testing_support::GameRegistry(), library);
        engine.SetBuildList({*loader.FindScene("home")});
        engine.Boot(0);
        Step();
        shelter = &Find<game::ShelterSystem>();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const engine::TextLabel* t : engine.FindObjectsOfType<engine::TextLabel>())
            out.push_back(t->text());
        return out;
    }
    int Models() const {
        int shown = 0;
        // Each comparison adds 1 or 0. A just-kept dog still waiting for its unlock has no model
        // yet, so this can be lower than the number of dogs kept.
        for (const auto& place : shelter->shelterSpawnPointList) shown += place->model() != nullptr;
        return shown;
    }

private:
    // Held by the fixture because the callback captures `this` and has to keep counting after
    // BuildShelter returns.
    engine::Listening<const game::EndingEvents::ShelterUnlocked&> unlockListener_;
};

TEST_F(ShelterContentTest, TheShippedShelterHasAPlaceForEveryDogItsCameraAndItsButton) {
    BuildShelter();
    const auto* catalogue = library.Find<game::SkinDataBank>("DogCatalogue");
    // An ASSERT, because the loop below uses one index for both lists.
    ASSERT_EQ(shelter->shelterSpawnPointList.size(), catalogue->skinDatasList.size());
    for (size_t i = 0; i < shelter->shelterSpawnPointList.size(); ++i) {
        const game::ShelterSpawnPoint& place = *shelter->shelterSpawnPointList[i];
        // Places and dogs are paired by position, so reordering either list moves dogs to other
        // places.
        EXPECT_EQ(place.mySkinData.get(), catalogue->skinDatasList[i].get());
        EXPECT_NE(place.confettiFX.get(), nullptr);
        EXPECT_FALSE(place.confettiFX->isPlaying());
    }
    EXPECT_EQ(Models(), 0);

    const engine::SceneObject* camera = engine.FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<engine::Camera>(), nullptr);
    // The camera hangs under the shelter's root, so it follows the shelter to wherever a scene
    // places it, such as x = 600 here.
    EXPECT_EQ(camera->parent(), &shelter->object());

    const std::vector<std::string> texts = Texts();
    for (const char* text : {"Shelter", "0 / 14", "Back"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_EQ(Label("BackButton"), "Back");
    EXPECT_EQ(Button("BackButton").onClickEvent.wiredCount(), 0u) << "the scene wires it";
}

TEST_F(ShelterContentTest, KeptDogsStandOnTheirPlacesAndTheOneJustKeptUnlocks) {
    for (const char* key : {"Skin_Biscuit", "Skin_Duke", "Skin_Aurora"})
        game::SaveData::SetInt(key, 1);
    // Aurora is both kept and marked just unlocked; the other two have only the kept value, so
    // they take no part in the unlock.
    game::SaveData::SetInt("Skin_Aurora_justUnlocked", 1);
    BuildShelter();
    // Only Biscuit and Duke stand at once; Aurora's model arrives after the unlock's wait, within
    // the 1.4 s stepped next.
    EXPECT_EQ(Models(), 2);
    StepSeconds(1.4f);
    EXPECT_EQ(Models(), 3);
    EXPECT_EQ(unlocks, 1);
    // The default of -1 shows that the mark was written back as 0, not merely absent.
    EXPECT_EQ(game::SaveData::GetInt("Skin_Aurora_justUnlocked", -1), 0);
    // The labels are read after the unlock, when the count includes all three dogs.
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3 / 14"), texts.end());
}

// The pulse comes with the dog, not with the wait before it.
TEST_F(ShelterContentTest, AJustKeptDogPulsesOnceWhenItStandsInTheGameScenesShelter) {
    // Both keys have to be in the save before the game scene boots.
    game::SaveData::SetInt("Skin_Aurora", 1);
    game::SaveData::SetInt("Skin_Aurora_justUnlocked", 1);
    BootGameScene();
    StepSeconds(0.5f);  // past the handler's first 0.2 s
    // Drops the pulses recorded during the boot and the handler's first steps, so the counts below
    // start at the click.
    engine::Haptics::ClearRecorded();
    Click("ShelterButton");
    // Counts Success pulses only, so any other kind the click may cause does not matter.
    const auto successes = [] {
        return std::ranges::count(engine::Haptics::Recorded(), engine::HapticPulse::Success);
    };
    // Stops 0.1 s after the wait ends, when the dog's pop-in is still to finish, so a pulse tied
    // to the end of the wait would be caught here.
    StepSeconds(game::ShelterSpawnPoint::kUnlockWaitSeconds + 0.1f);
    EXPECT_EQ(successes(), 0) << "the unlock has only started";
    // Together the two steps reach 0.6 s past the wait and the pop-in, so the single pulse has to
    // fall between the two checks.
    StepSeconds(game::ShelterSpawnPoint::kPopInSeconds + 0.5f);
    EXPECT_EQ(successes(), 1);
    EXPECT_EQ(game::SaveData::GetInt("Skin_Aurora_justUnlocked", -1), 0);
}

}  // namespace
