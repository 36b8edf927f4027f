// The level loader: what scene start publishes, building the current sub-level (one instance at
// a time, the player on its track, the states saved), the forced level, and moving the saved
// number on and back.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/track/SplinePath.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/SaveData.h"
#include "game/levels/ChapterData.h"
#include "game/levels/Level.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelsBank.h"
#include "game/run/RunSceneFixture.h"

namespace {

using game::LevelLoader;
using game::SaveData;

// Builds a small catalogue in code: numbers 0 to 4 stand for a1, a2, a3, b1 and b2. SetUp makes no
// loader, because the saved number has to be written first and differs between tests; each test
// calls MakeLoader for that.
class LevelLoaderTest : public testing_support::RunSceneTest {
protected:
    game::LevelsBank* bank = nullptr;
    game::IntScriptableData* levelID = nullptr;
    game::FloatScriptableData* startingYear = nullptr;
    std::vector<engine::TextLabel*> labels;
    LevelLoader* loader = nullptr;

    void SetUp() override {
        RunSceneTest::SetUp();
        BuildFeedback();
        BuildTable({0, 25});
        BuildPlayer(false);
        levelID = &MakeAsset<game::IntScriptableData>("LevelID");
        startingYear = &MakeAsset<game::FloatScriptableData>("StartingYear");
        // The fraction is deliberate: the player's value is a whole number, and the test that
        // builds a level expects 7 from this 7.5.
        startingYear->SetValue(7.5f);
        // Chapter A: a1 (played once), a2, a3; chapter B: b1, b2 (played once).
        bank = &MakeAsset<game::LevelsBank>("Levels");
        AddChapter("A", {{"a1", false}, {"a2", true}, {"a3", true}});
        AddChapter("B", {{"b1", false}, {"b2", false}});
    }

    void AddChapter(const std::string& name, std::vector<std::pair<std::string, bool>> subLevels) {
        auto& chapter = MakeAsset<game::ChapterData>(name);
        for (const auto& [levelName, looped] : subLevels) {
            engine::Prefab& levelTemplate = LevelTemplate(levelName);
            chapter.subLevels.emplace_back(
                &MakeAsset<game::LevelData>(levelName, [&](game::LevelData& d) {
                    d.isLooped = looped;
                    d.levelTemplate = &levelTemplate;
                }));
        }
        bank->chapters.emplace_back(&chapter);
    }

    // A level root named after its sub-level, with a straight track starting at x = 10 * (its
    // index among the templates), so a test sees which level the player was put on.
    engine::Prefab& LevelTemplate(const std::string& name) {
        // The counter goes up with each template, so a1 starts at x = 0, a2 at 10, a3 at 20, b1 at
        // 30 and b2 at 40. Adding a sub-level in the middle shifts the ones after it.
        const float x = 10.0f * static_cast<float>(templates_++);
        return MakeAsset<engine::Prefab>(name + "Template", [&, x, name](engine::Prefab& p) {
            // Runs when the template is instantiated, long after LevelTemplate has returned, so x
            // and name are captured by copy; a reference to either would dangle by then.
            p.builder = [this, x, name](engine::SceneObject& root) {
                root.name = name;
                auto& level = root.AddComponent<game::Level>();
                engine::SceneObject& track = root.engine().CreateObject("Track", &root.transform());
                auto& path = track.AddComponent<engine::SplinePath>();
                path.SetPoints({{x, 0, 0}, {x, 0, 50}});
                level.levelSpline = &path;
                level.startingYear = startingYear;
            };
        });
    }

    // The scene's loader, created as a scene would create it, after `stored` was saved.
    LevelLoader& MakeLoader(int stored, int labelCount = 2) {
        // Saved before the loader exists, since the loader reads the number as it starts up.
        SaveData::SetInt("CurrentLevelID", stored);
        // The tests read the published values as soon as this method returns, yet the loader's
        // fields are set only after AddComponent. The scope has to stay open across those
        // assignments, so that startup finds the fields filled when it closes.
        engine::Engine::CreationScope scope(engine);
        for (int i = 0; i < labelCount; ++i)
            labels.push_back(&Create("Label").AddComponent<engine::TextLabel>());
        loader = &Create("LevelLoader").AddComponent<LevelLoader>();
        loader->levelsBank = bank;
        loader->levelID = levelID;
        for (auto* l : labels) loader->_currentLevelTexts.emplace_back(l);
        return *loader;
    }

    // Looks only under the current loader and skips children already marked destroyed, which can
    // still be in the list until the engine steps.
    std::vector<std::string> LevelsInScene() const {
        std::vector<std::string> out;
        for (const auto& child : loader->object().children())
            if (!child->destroyed() && child->GetComponent<game::Level>())
                out.push_back(child->name);
        return out;
    }
    void ExpectLabels(const std::string& text) const {
        for (auto* l : labels) EXPECT_EQ(l->text(), text);
    }
    engine::SplinePath* PlayerTrack() const { return player->controllerFollower->path(); }

private:
    int templates_ = 0;
};

TEST_F(LevelLoaderTest, SceneStartPublishesTheSavedNumberAndBuildsNothing) {
    // Set to something other than 60 first, so that the 60 below can only come from the loader's
    // startup.
    engine::Time::SetTargetFrameRate(-1);
    MakeLoader(4);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(levelID->Value(), 4);
    EXPECT_EQ(bank->CurrentLevelID(), 4);
    // Numbers count from 0 across the chapters: after the three of chapter A, 3 is b1 and 4 is b2.
    // Labels show the number plus one.
    EXPECT_EQ(bank->GetCurrentSubLevel().name, "b2");
    ExpectLabels("Level 5");
    EXPECT_TRUE(LevelsInScene().empty());
    EXPECT_FALSE(loader->lastLevelData);
    EXPECT_EQ(loader->GetLevelNumber(), 4);
}

TEST_F(LevelLoaderTest, SetLevelBuildsTheCurrentSubLevelAndPutsThePlayerOnItsTrack) {
    MakeLoader(1);
    loader->SetLevel();
    ASSERT_EQ(LevelsInScene(), std::vector<std::string>{"a2"});
    engine::SceneObject& level = *loader->object().children().back();
    EXPECT_EQ(&level.transform().parent()->object(), &loader->object());
    EXPECT_EQ(loader->lastLevelData.get(), &bank->GetCurrentSubLevel());
    EXPECT_EQ(bank->GetCurrentSubLevel().levelInstance.get(), &level);
    EXPECT_EQ(PlayerTrack(), level.GetComponentInChildren<engine::SplinePath>());
    EXPECT_EQ(player->plainFollower->path(), PlayerTrack());
    EXPECT_EQ(value->Value(), 7);
    // The chapter's sub-level states are saved.
    EXPECT_EQ(SaveData::GetInt("LevelData_a1_CurrentState", -1), 2);
    // Within the chapter, sub-levels before the current one are stored as 2, the current one as 1
    // and later ones as 0. The default of -1 tells a stored 0 from a missing key, which is how b1
    // shows that the other chapter is not written.
    EXPECT_EQ(SaveData::GetInt("LevelData_a2_CurrentState", -1), 1);
    EXPECT_EQ(SaveData::GetInt("LevelData_a3_CurrentState", -1), 0);
    EXPECT_EQ(SaveData::GetInt("LevelData_b1_CurrentState", -1), -1);
}

TEST_F(LevelLoaderTest, EachLoadReplacesThePreviousLevel) {
    MakeLoader(0);
    loader->SetLevel();
    loader->LoadLevel(3);
    // Without an argument the stored number is loaded again, which is 3 from the call before, and
    // not the shared value, which is still 0.
    loader->LoadLevel();
    Step();
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"b1"});
    EXPECT_EQ(
        PlayerTrack(),
        bank->GetCurrentSubLevel().levelInstance->GetComponentInChildren<engine::SplinePath>());
    // b1 is the fourth template, so its track starts at x = 30; the player has been moved and not
    // just given a new path.
    EXPECT_NEAR(player->transform().position().x, 30.0f, 1e-3f);
    // Past the authored total the looped catalogue plays: 5 is a2 again.
    loader->LoadLevel(5);
    Step();
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"a2"});
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 5);
    EXPECT_EQ(levelID->Value(), 0) << "loading a number leaves the shared value alone";
}

TEST_F(LevelLoaderTest, ForcedLevelIsLoadedAndSavedWhileTheSharedNumberStays) {
    MakeLoader(0);
    loader->forceLoadLevel = true;
    loader->forcedLevelID = 2;
    loader->SetLevel();
    EXPECT_EQ(LevelsInScene(), std::vector<std::string>{"a3"});
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 2);
    EXPECT_EQ(levelID->Value(), 0);
    // The label follows the shared number, 0 plus one, even though the level in the scene and the
    // stored number are those of the forced 2.
    ExpectLabels("Level 1");
}

TEST_F(LevelLoaderTest, NextLevelMovesTheNumberOnWithoutBuildingOrRelabelling) {
    // Already past the five authored sub-levels, so moving on is not stopped at the end of the
    // catalogue.
    MakeLoader(9);
    loader->NextLevel();
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 10);
    EXPECT_EQ(levelID->Value(), 10);
    // Still the text from startup, 9 plus one. NextLevel leaves the labels alone until
    // UpdateLevelDisplay is called, whereas PreviousLevel refreshes them itself.
    ExpectLabels("Level 10");
    EXPECT_TRUE(LevelsInScene().empty());
    loader->UpdateLevelDisplay();
    ExpectLabels("Level 11");
}

TEST_F(LevelLoaderTest, PreviousLevelFromTheFirstGoesBelowZeroAndRelabels) {
    MakeLoader(0);
    loader->PreviousLevel();
    // The number is not held at zero. The default of 99 makes a missing key fail here, where a
    // default of -1 would pass unnoticed.
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", 99), -1);
    EXPECT_EQ(levelID->Value(), -1);
    // A number below zero still resolves to a sub-level, here the first one.
    EXPECT_EQ(bank->GetCurrentSubLevel().name, "a1");
    ExpectLabels("Level 0");
}

// Level numbers are 32-bit and wrap around at the ends of the range, as a save edited to the
// limit may ask for; nothing on the way overflows.
TEST_F(LevelLoaderTest, LevelNumbersWrapAroundAtTheEndsOfTheIntRange) {
    struct Case {
        const char* name;
        int stored;
        // The label adds one to the number and wraps on its own: the largest int is shown as
        // -2147483648 while the stored number is still the largest.
        const char* labelAtStart;
        bool next;  // NextLevel, or PreviousLevel
        int after;
        const char* labelAfter;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    for (const Case& c : std::vector<Case>{
             {"next from the largest", kMax, "Level -2147483648", true, kMin, "Level -2147483647"},
             {"previous from the smallest", kMin, "Level -2147483647", false, kMax,
              "Level -2147483648"},
             {"previous from the largest", kMax, "Level -2147483648", false, kMax - 1,
              "Level 2147483647"},
         }) {
        SCOPED_TRACE(c.name);
        // MakeLoader appends to this list, and labels from the previous case belong to an older
        // loader that no longer updates them, so they would fail the checks.
        labels.clear();
        MakeLoader(c.stored);
        ExpectLabels(c.labelAtStart);
        // Building at the limits shows that the choice of sub-level also copes with such numbers
        // and still gives exactly one level.
        loader->SetLevel();
        EXPECT_EQ(LevelsInScene().size(), 1u);
        if (c.next)
            loader->NextLevel();
        else
            loader->PreviousLevel();
        EXPECT_EQ(SaveData::GetInt("CurrentLevelID", 0), c.after);
        EXPECT_EQ(levelID->Value(), c.after);
        // Needed for the NextLevel case, which does not relabel by itself.
        loader->UpdateLevelDisplay();
        ExpectLabels(c.labelAfter);
    }
}

// After a forced load the stored number (the forced one) and the shared value differ; stepping
// goes from the stored number.
TEST_F(LevelLoaderTest, StepsAfterAForcedLoadGoFromTheStoredNumber) {
    struct Case {
        void (LevelLoader::*step)();
        const char* name;
        int stored;
    };
    const Case cases[] = {
        {&LevelLoader::NextLevel, "NextLevel", 3},
        {&LevelLoader::PreviousLevel, "PreviousLevel", 1},
    };
    MakeLoader(0);
    loader->forceLoadLevel = true;
    loader->forcedLevelID = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads the forced level again on every pass, which puts the stored number back to 2 after
        // the previous step moved it.
        loader->SetLevel();
        ASSERT_EQ(SaveData::GetInt("CurrentLevelID", -1), 2);
        // The previous step also changed the shared value, so it is set apart from the stored 2
        // again. Stepping from this 0 by mistake would give 1 and -1 in place of the expected 3
        // and 1.
        levelID->SetValue(0);
        (loader->*c.step)();
        EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), c.stored);
        EXPECT_EQ(bank->CurrentLevelID(), c.stored);
        EXPECT_EQ(levelID->Value(), c.stored);
    }
}

TEST_F(LevelLoaderTest, SubLevelWithoutTemplateFailsAfterThePreviousLevelIsGone) {
    MakeLoader(0);
    loader->SetLevel();
    // Takes the template from a2, number 1, after a1 has been built, so the failing load has an
    // earlier level to remove.
    bank->chapters[0]->subLevels[1]->levelTemplate = nullptr;
    EXPECT_THROW(loader->LoadLevel(1), engine::NullReferenceError);
    // Lets the engine finish removing the old level before the scene is looked at.
    Step();
    EXPECT_TRUE(LevelsInScene().empty());
    // The number is stored before the template is needed, so it stays at 1 although the load
    // threw.
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 1);
}

TEST_F(LevelLoaderTest, LevelTemplateWithoutLevelRootIsAMissingReference) {
    MakeLoader(0);
    // The builder does nothing, so the instance is a bare root without a Level component:
    // instantiating works, and the load fails when it needs that component.
    auto& bare = MakeAsset<engine::Prefab>(
        "Bare", [](engine::Prefab& p) { p.builder = [](engine::SceneObject&) {}; });
    bank->chapters[0]->subLevels[0]->levelTemplate = &bare;
    EXPECT_THROW(loader->SetLevel(), engine::NullReferenceError);
}

}  // namespace
