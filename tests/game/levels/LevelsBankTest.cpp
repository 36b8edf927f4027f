// The level catalogue: level numbers resolved through the authored pass and the looped
// catalogue, sub-level states and their saved keys, the position look-ups, a catalogue with no
// looping sub-level, the authoring check, and the level number surviving a restart on a save
// file.
#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/GameTypes.h"
#include "game/framework/SaveData.h"
#include "game/levels/ChapterData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsBank.h"

namespace {

using game::ChapterData;
using game::LevelData;
using game::LevelsBank;
using game::LevelState;
using game::SaveData;

// Builds small level catalogues in memory and checks which chapter and sub-level a level number
// leads to, and what reaches the save store on the way. The fixture turns nested entry lists into
// linked assets; a test then calls Init, sets a level number and reads the outcome through the
// bank's getters. Bank and tests share one store through SaveData, so a test can plant a number
// before Init or read saved keys without going through the bank. Later tests load catalogues from
// JSON text and inspect the loader's problem list, and the last one puts a database file in place
// of the store.
struct SubLevelEntry {
    const char* name;
    bool isLooped;
};
struct ChapterEntry {
    const char* name;
    std::vector<SubLevelEntry> subLevels;
};

class LevelsBankTest : public testing_support::DataBankTest {
protected:
    // Links the assets from the inside out: each chapter gets its sub-levels, then the bank gets
    // the chapter. Init is left to the test, because some tests must plant a saved number or open
    // a log capture first.
    LevelsBank& MakeBank(std::initializer_list<ChapterEntry> chapters) {
        LevelsBank& bank = MakeAsset<LevelsBank>("Levels");
        for (const ChapterEntry& c : chapters) {
            ChapterData& chapter = MakeAsset<ChapterData>(c.name);
            // isLooped is set for each sub-level, since a LevelData left alone counts as looping.
            for (const SubLevelEntry& s : c.subLevels)
                chapter.subLevels.emplace_back(
                    &MakeAsset<LevelData>(s.name, [&](LevelData& l) { l.isLooped = s.isLooped; }));
            bank.chapters.emplace_back(&chapter);
        }
        return bank;
    }
    // Chapter A: a1 (played once), a2, a3; chapter B: b1, b2 (both played once).
    LevelsBank& WorkedCatalogue() {
        return MakeBank({{"A", {{"a1", false}, {"a2", true}, {"a3", true}}},
                         {"B", {{"b1", false}, {"b2", false}}}});
    }
    // Spells the key out instead of asking LevelData for it, so a change to the key format, which
    // would orphan existing saves, fails here. A missing entry gives -1, which is neither Current
    // (1) nor Done (2).
    static LevelState Stored(const std::string& level) {
        return static_cast<LevelState>(
            SaveData::GetInt("LevelData_" + level + "_CurrentState", -1));
    }
    // Tells an entry that was never written from one that was written with a state, which the
    // value alone doesn't show as directly.
    static bool HasState(const std::string& level) {
        return SaveData::Store().HasKey("LevelData_" + level + "_CurrentState");
    }
};

// One expected outcome. The chapter and subLevel indexes count within the catalogue the number
// falls in, so in the looped range subLevel 0 is the first looping sub-level, not the first
// authored one.
struct Resolution {
    int number;
    int chapter;
    int subLevel;
    const char* chapterName;
    const char* level;
    bool looped;  // the chapter is a looped copy, not the authored chapter
};

// Sets the number, then checks that the bank and the store both keep it as given, however far it
// lies outside the catalogue. Only the look-up of chapter and sub-level folds it into range.
void ExpectResolves(LevelsBank& bank, const Resolution& r) {
    SCOPED_TRACE("level number " + std::to_string(r.number));
    bank.SetCurrentLevelID(r.number);
    EXPECT_EQ(bank.CurrentLevelID(), r.number);
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", INT_MIN), r.number);
    EXPECT_EQ(bank.CurrentChapterID(), r.chapter);
    EXPECT_EQ(bank.CurrentSubLevelID(), r.subLevel);
    ChapterData& chapter = bank.GetCurrentChapter();
    EXPECT_EQ(chapter.name, r.chapterName);
    EXPECT_EQ(bank.GetCurrentSubLevel().name, r.level);
    // A looped copy bears the same name as its authored chapter, so the two are told apart by
    // address. The index must also be valid in the authored list, even for a looped case.
    const bool authored = &chapter == bank.chapters[static_cast<size_t>(r.chapter)].get();
    EXPECT_EQ(!authored, r.looped);
}

TEST_F(LevelsBankTest, TheWorkedCatalogueLoopsOverItsLoopingSubLevels) {
    LevelsBank& bank = WorkedCatalogue();
    // Init fills loopedChapters from the authored chapters, so the looped counts and names below
    // depend on it.
    bank.Init();
    EXPECT_EQ(bank.GetTotalLevelsCountNoLooped(), 5);
    EXPECT_EQ(bank.GetTotalLevelsCountLooped(), 2);
    // Stops the test here if the size is wrong, because the next lines index into the list.
    ASSERT_EQ(bank.loopedChapters.size(), 1u);
    EXPECT_EQ(bank.loopedChapters[0]->name, "A");
    ASSERT_EQ(bank.loopedChapters[0]->subLevels.size(), 2u);
    EXPECT_EQ(bank.loopedChapters[0]->subLevels[0]->name, "a2");
    EXPECT_EQ(bank.chapters[0]->subLevels.size(), 3u) << "the authored chapter is left as it was";
    EXPECT_EQ(bank.chapters[1]->subLevels.size(), 2u);

    // Numbers 0 to 4 walk the authored pass. From 5 on, the position is (number - 5) mod 2 in the
    // looped list a2, a3: 6 gives 1, so a3, and 1000001 gives 999996 mod 2 = 0, so a2. Negative
    // numbers resolve to the first authored level.
    for (const Resolution& r : {
             Resolution{0, 0, 0, "A", "a1", false},
             Resolution{1, 0, 1, "A", "a2", false},
             Resolution{2, 0, 2, "A", "a3", false},
             Resolution{3, 1, 0, "B", "b1", false},
             Resolution{4, 1, 1, "B", "b2", false},
             Resolution{5, 0, 0, "A", "a2", true},
             Resolution{6, 0, 1, "A", "a3", true},
             Resolution{7, 0, 0, "A", "a2", true},
             Resolution{8, 0, 1, "A", "a3", true},
             Resolution{1000001, 0, 0, "A", "a2", true},
             Resolution{INT_MAX, 0, 0, "A", "a2", true},  // (INT_MAX - 5) is even
             Resolution{-1, 0, 0, "A", "a1", false},
             Resolution{-7, 0, 0, "A", "a1", false},
             Resolution{INT_MIN, 0, 0, "A", "a1", false},
         })
        ExpectResolves(bank, r);
}

TEST_F(LevelsBankTest, AllLoopingCataloguesKeepEveryChapter) {
    LevelsBank& bank = MakeBank({{"A", {{"a1", true}, {"a2", true}}}, {"B", {{"b1", true}}}});
    bank.Init();
    EXPECT_EQ(bank.GetTotalLevelsCountNoLooped(), 3);
    EXPECT_EQ(bank.GetTotalLevelsCountLooped(), 3);
    // Here the looped pass is as long as the authored one. Number 5 is looped position 5 - 3 = 2,
    // which steps over A's two sub-levels to b1 in chapter 1; number 6 gives 3 mod 3 = 0 and
    // starts again at a1.
    for (const Resolution& r : {
             Resolution{2, 1, 0, "B", "b1", false},
             Resolution{3, 0, 0, "A", "a1", true},
             Resolution{4, 0, 1, "A", "a2", true},
             Resolution{5, 1, 0, "B", "b1", true},
             Resolution{6, 0, 0, "A", "a1", true},
         })
        ExpectResolves(bank, r);
}

TEST_F(LevelsBankTest, InitResolvesTheSavedNumberAndRebuildsTheLoopedCatalogue) {
    LevelsBank& bank = WorkedCatalogue();
    bank.Init();
    EXPECT_TRUE(SaveData::Store().HasKey("CurrentLevelID"))
        << "the absent number is written back as 0";
    EXPECT_EQ(bank.CurrentLevelID(), 0);
    EXPECT_EQ(bank.GetCurrentSubLevel().name, "a1");

    // Changes the stored number without telling the bank, as a loaded save would, so the second
    // Init has to read it again. 6 - 5 = 1 leads to a3.
    SaveData::SetInt("CurrentLevelID", 6);
    bank.Init();
    // Still one after a second Init: the looped list is replaced, not appended to.
    EXPECT_EQ(bank.loopedChapters.size(), 1u) << "one copy per chapter with a looping sub-level";
    // Reads the field and not the getter, to show that Init itself took the number in.
    EXPECT_EQ(bank.currentLevelID, 6);
    EXPECT_EQ(bank.GetCurrentSubLevel().name, "a3");

    // The counts follow the catalogue at every use.
    bank.chapters[1]->subLevels.emplace_back(&MakeAsset<LevelData>("b3"));
    // The authored count is 5 + 1 at once, but the looped chapters are copies made by Init and
    // don't yet know b3.
    EXPECT_EQ(bank.GetTotalLevelsCountNoLooped(), 6);
    EXPECT_EQ(bank.GetTotalLevelsCountLooped(), 2) << "until Init copies the new looping sub-level";
    bank.Init();
    // b3 was created without setting isLooped, so it loops by default. Chapter B now has a looping
    // sub-level and gets a copy of its own, which makes the looped count 2 + 1 = 3.
    EXPECT_EQ(bank.loopedChapters.size(), 2u);
    EXPECT_EQ(bank.GetTotalLevelsCountLooped(), 3);
}

TEST_F(LevelsBankTest, SubLevelStatesAreSavedForTheCurrentChapterOnly) {
    LevelsBank& bank = WorkedCatalogue();
    bank.Init();
    // Number 1 is a2, so within chapter A what comes before it is Done, a2 itself is Current and
    // what follows is NotDone.
    bank.SetCurrentLevelID(1);
    bank.UpdateSubLevelsState();
    EXPECT_EQ(Stored("a1"), LevelState::Done);
    EXPECT_EQ(Stored("a2"), LevelState::Current);
    EXPECT_EQ(Stored("a3"), LevelState::NotDone);
    EXPECT_TRUE(HasState("a3")) << "NotDone is written too";
    EXPECT_FALSE(HasState("b1"));

    SaveData::SetInt("LevelData_a1_CurrentState", 1);  // a1 is not in the looped chapter
    // Number 6 makes the looped copy of A current, which holds a2 and a3. The entry planted for a1
    // would turn back to Done if the authored chapter were walked instead.
    bank.SetCurrentLevelID(6);
    bank.UpdateSubLevelsState();
    EXPECT_EQ(Stored("a2"), LevelState::Done);
    EXPECT_EQ(Stored("a3"), LevelState::Current);
    EXPECT_EQ(Stored("a1"), LevelState::Current) << "left as it was";
    EXPECT_FALSE(HasState("b1"));

    // The update ran through the looped copy, yet it shows on the authored chapter's a3: both
    // chapters refer to the same LevelData.
    LevelData& a3 = *bank.chapters[0]->subLevels[2];
    EXPECT_EQ(a3.currentState, LevelState::Current);
    // 2 is the stored form of Done. The field was checked before this, because the getter below
    // overwrites it from the store.
    SaveData::SetInt(a3.CurrentStateKey(), 2);
    EXPECT_EQ(a3.CurrentState(), LevelState::Done);
    EXPECT_EQ(a3.currentState, LevelState::Done) << "the getter copies what it read";
    EXPECT_EQ(a3.CurrentStateKey(), "LevelData_a3_CurrentState");
}

TEST_F(LevelsBankTest, NextChapterAndNextSubLevel) {
    LevelsBank& bank = WorkedCatalogue();
    bank.Init();
    struct Case {
        int number;
        const char* nextChapter;
        const char* nextSubLevel;
    };
    // The look-ups cross chapter borders and wrap at the end: after a3 (2) comes b1, and after b2
    // (4) come chapter A and a1. That wrap stays in the authored catalogue, although number 5
    // itself resolves to the looped a2.
    for (const Case& c :
         {Case{0, "B", "a2"}, Case{2, "B", "b1"}, Case{3, "A", "b2"}, Case{4, "A", "a1"}}) {
        SCOPED_TRACE("level number " + std::to_string(c.number));
        bank.SetCurrentLevelID(c.number);
        EXPECT_EQ(bank.GetNextChapter().name, c.nextChapter);
        EXPECT_EQ(bank.GetNextSubLevel().name, c.nextSubLevel);
    }
    // In the looped range the next chapter comes from the looped catalogue (one chapter: itself).
    bank.SetCurrentLevelID(5);
    // Compared by address, since the authored chapter is also called A.
    EXPECT_EQ(&bank.GetNextChapter(), bank.loopedChapters[0].get());
}

TEST_F(LevelsBankTest, PositionLookUpsFollowTheCurrentNumbersCatalogue) {
    LevelsBank& bank = WorkedCatalogue();
    bank.Init();
    // The argument of GetSubLevel and GetChapter is a position, not the current number, but the
    // current number picks the catalogue that is searched. 0 selects the authored one.
    bank.SetCurrentLevelID(0);
    EXPECT_EQ(bank.GetSubLevel(3).name, "b1");
    EXPECT_EQ(bank.GetChapter(3).name, "B");
    EXPECT_EQ(bank.GetSubLevel(9).name, "b2") << "9 mod 5 = 4";
    EXPECT_EQ(bank.GetSubLevel(-2).name, "a1");

    bank.SetCurrentLevelID(5);  // looped mode decides, whatever the raw number
    // Position 1 in the looped list a2, a3 is a3; in the authored list it would be a2.
    EXPECT_EQ(bank.GetSubLevel(1).name, "a3");
    EXPECT_EQ(&bank.GetChapter(1), bank.loopedChapters[0].get());
    EXPECT_EQ(bank.GetSubLevel(6).name, "a3") << "6 mod 5 = 1";
    // The position is taken mod the authored count, 5, in looped mode too, so 2 stays 2. The
    // looped list has positions 0 and 1, and the look-up throws instead of wrapping.
    EXPECT_THROW((void)bank.GetSubLevel(2), engine::ArgumentOutOfRangeError) << "2 steps reach L";
}

TEST_F(LevelsBankTest, WithoutLoopingSubLevelsNumbersPastTheEndReplayTheAuthoredCatalogue) {
    LevelsBank& bank = MakeBank({{"A", {{"a1", false}, {"a2", false}}}, {"B", {{"b1", false}}}});
    // Saved before Init, with the capture opened in between, so that the warning raised during
    // Init is caught.
    SaveData::SetInt("CurrentLevelID", 4);
    engine::LogCapture capture;
    bank.Init();
    EXPECT_EQ(bank.GetTotalLevelsCountLooped(), 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no sub-level is marked as looping"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 4) << "the saved number is kept";
    EXPECT_EQ(bank.CurrentLevelID(), 4);
    EXPECT_EQ(bank.GetCurrentSubLevel().name, "a2") << "4 mod 3 = 1";
    EXPECT_EQ(&bank.GetCurrentChapter(), bank.chapters[0].get());

    // 5 mod 3 = 2 is b1, in the last chapter, so the next chapter wraps to A.
    bank.SetCurrentLevelID(5);
    EXPECT_EQ(bank.GetCurrentSubLevel().name, "b1");
    bank.UpdateSubLevelsState();
    EXPECT_EQ(Stored("b1"), LevelState::Current);
    EXPECT_EQ(bank.GetNextChapter().name, "A");
    EXPECT_EQ(bank.GetSubLevel(4).name, "a2");
    // 6 mod 3 = 0 starts a third pass at a1, while the store keeps the raw 6 and not the folded 0.
    bank.SetCurrentLevelID(6);
    EXPECT_EQ(bank.GetCurrentSubLevel().name, "a1");
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 6);
}

TEST_F(LevelsBankTest, AnEmptyCatalogueKeepsTheNumberAndFailsOnlyWhenAskedForALevel) {
    LevelsBank& bank = MakeBank({});
    SaveData::SetInt("CurrentLevelID", 3);
    engine::LogCapture capture;
    // With no sub-levels there is nothing to take a remainder by. Init warns and leaves the number
    // alone, and the error comes with the first request for a level.
    bank.Init();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "has no sub-levels"));
    EXPECT_EQ(bank.CurrentLevelID(), 3);
    EXPECT_THROW((void)bank.GetCurrentSubLevel(), engine::ArgumentOutOfRangeError);
}

// --- Authoring check ---

engine::TypeRegistry& Registry() {
    return testing_support::GameRegistry();
}

// Returns the loader's problems as text and fails the calling test for any that is an error. The
// check doesn't stop the loop, so the list is complete either way.
std::vector<std::string> Warnings(const engine::ContentLoader& loader) {
    std::vector<std::string> out;
    for (const auto& p : loader.problems()) {
        EXPECT_FALSE(p.isError()) << p.ToString();
        out.push_back(p.ToString());
    }
    return out;
}

bool AnyContains(const std::vector<std::string>& texts, const std::string& piece) {
    for (const auto& t : texts)
        if (t.find(piece) != std::string::npos) return true;
    return false;
}

TEST(LevelsContentCheck, ReportsACatalogueWithoutLoopingSubLevelsAndEmptyChapters) {
    engine::AssetLibrary library;
    // Problems are not logged here; the tests read them from the loader.
    engine::ContentLoader loader{Registry(), library, {.logProblems = false}};
    loader.Load(
        {{"track.json", R"({"template": {"name": "Track"}})"}, {"levels.json", R"({"assets": [
        {"type": "LevelData", "name": "once", "fields": {"isLooped": false, "levelTemplate": {"prefab": "Track"}}},
        {"type": "ChapterData", "name": "First", "fields": {"subLevels": [{"asset": "once"}]}},
        {"type": "ChapterData", "name": "Hollow"},
        {"type": "LevelsBank", "name": "Levels", "fields": {"chapters": [{"asset": "First"}, {"asset": "Hollow"}]}}
    ]})"}});
    const auto warnings = Warnings(loader);
    EXPECT_TRUE(AnyContains(warnings, "no sub-level is marked as looping"))
        << testing::PrintToString(warnings);
    EXPECT_TRUE(AnyContains(warnings, "the chapter has no sub-levels"));
    auto* bank = library.Find<LevelsBank>("Levels");
    // The load is expected to succeed despite its warnings, so the bank must be in the library
    // before it is dereferenced.
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->chapters.size(), 2u);
    EXPECT_FALSE(bank->chapters[0]->subLevels[0]->isLooped);
}

// The level could not be built, and the game would play an empty track: the load fails.
TEST(LevelsContentCheck, ASubLevelWithoutItsTemplateIsAnErrorAtItsLine) {
    // Two ways to lack the template: the field left out, and the field given as null. Both must
    // give the same single error.
    for (const char* fields : {R"({"isLooped": true})", R"({"levelTemplate": null})"}) {
        SCOPED_TRACE(fields);
        engine::AssetLibrary library;
        engine::ContentLoader loader{Registry(), library, {.logProblems = false}};
        EXPECT_FALSE(loader.Load({{"levels.json", std::string(R"({"assets": [
        {"type": "LevelData", "name": "bare",
         "fields": )") + fields + R"(}
    ]})"}}));
        ASSERT_EQ(loader.errorCount(), 1u);
        const std::string problem = loader.problems()[0].ToString();
        // rfind from position 0 can match only at the start, so this asks whether the text begins
        // with the file name.
        EXPECT_EQ(problem.rfind("levels.json:", 0), 0u) << problem;
        EXPECT_NE(problem.find("bare: LevelData.levelTemplate: required"), std::string::npos)
            << problem;
        // A level that failed its check must not be left in the library for others to find.
        EXPECT_EQ(library.Find<LevelData>("bare"), nullptr);
    }
}

TEST(LevelsContentCheck, AGoodCatalogueLoadsWithoutWarnings) {
    engine::AssetLibrary library;
    engine::ContentLoader loader{Registry(), library, {.logProblems = false}};
    loader.Load(
        {{"track.json", R"({"template": {"name": "Track"}})"}, {"levels.json", R"({"assets": [
        {"type": "LevelData", "name": "loops", "fields": {"levelTemplate": {"prefab": "Track"}}},
        {"type": "ChapterData", "name": "First", "fields": {"subLevels": [{"asset": "loops"}]}},
        {"type": "LevelsBank", "name": "Levels", "fields": {"chapters": [{"asset": "First"}]}}
    ]})"}});
    EXPECT_TRUE(Warnings(loader).empty()) << testing::PrintToString(Warnings(loader));
    auto* level = library.Find<LevelData>("loops");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isLooped) << "looping by default";
    EXPECT_TRUE(level->levelTemplate);
}

// --- On a save file ---

using testing_support::ScratchDir;

TEST_F(LevelsBankTest, TheLevelNumberSurvivesARestartOnASaveFile) {
    const ScratchDir dir("pupline_levels");
    const std::string file = dir.File("save.db");
    LevelsBank& bank = WorkedCatalogue();
    {
        auto save = engine::OpenSqliteStore(file);
        // The store must be in place before Init, which reads the level number from it. SaveData
        // is handed a plain pointer; the local variable keeps ownership.
        SaveData::SetStore(save.get());
        bank.Init();
        // 0 + 6 = 6, which is a3 in the looped pass, so the update saves a2 as Done and a3 as
        // Current.
        bank.SetCurrentLevelID(bank.CurrentLevelID() + 6);  // six levels won
        bank.UpdateSubLevelsState();
        SaveData::SetLong("PlayTime", -42);
        // Detached before the block ends, because the store is destroyed there and SaveData would
        // keep a dangling pointer.
        SaveData::SetStore(nullptr);
    }  // the application quits: the file is closed
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), -1)
        << "SaveData's own store is another store";
    {
        auto save = engine::OpenSqliteStore(file);
        SaveData::SetStore(save.get());
        // The bank object is the same one as before, so this Init stands for the restart: it takes
        // the number from the reopened file.
        bank.Init();
        EXPECT_EQ(bank.CurrentLevelID(), 6);
        EXPECT_EQ(bank.GetCurrentSubLevel().name, "a3");
        EXPECT_EQ(Stored("a2"), LevelState::Done);
        EXPECT_EQ(SaveData::GetLong("PlayTime", 0), -42);
        // The long is held as decimal text, so it can also be read as a string.
        EXPECT_EQ(save->GetString("PlayTime", ""), "-42");
        SaveData::SetStore(nullptr);
    }
}

}  // namespace
