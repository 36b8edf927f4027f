// The collectibles' stored flags and answers, the catalogue's draw by theme and run value, and
// the scene's skin manager: creation reads the flags and sets the theme, the draw reads the run
// value, the answers go to the drawn collectible.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/DataBankFixture.h"
#include "game/ending/SkinData.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/SkinManager.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/framework/StringScriptableData.h"
#include "game/levels/RecordingKit.h"

namespace {

using game::SaveData;
using game::SkinData;
using Theme = SkinData::themeEnumerator;

// One design event as parsed from the recording kit. The defaulted comparison lets a whole list be
// checked with one EXPECT_EQ.
struct Sent {
    std::string name;
    float value;
    bool operator==(const Sent&) const = default;
};

class SkinDataTest : public testing_support::DataBankTest {
protected:
    testing_support::RecordingKit kit;

    // The design events the kit was sent, in order.
    std::vector<Sent> sent() const {
        std::vector<Sent> out;
        for (const std::string& call : kit.Calls("TrackDesignEvent ")) {
            // The value follows the last space, so the search runs from the end. The prefix is 17
            // characters with its space: in "TrackDesignEvent SellSkinOnFirstView 1" the last
            // space is at 36, so the name is the 19 characters from 17 and the value is 1.
            const size_t space = call.rfind(' ');
            out.push_back({call.substr(17, space - 17), std::stof(call.substr(space + 1))});
        }
        return out;
    }

    // The store key is the bare key, while the asset name adds "Skin". The theme is left at its
    // default, and the draws for Theme::DOG below depend on that default matching.
    SkinData& Skin(const std::string& key, int start = 0, int end = 10) {
        return MakeAsset<SkinData>(key + "Skin", [&](SkinData& s) {
            s.save_StoreKey = key;
            s.startingUnit = start;
            s.endUnit = end;
        });
    }
    game::SkinDataBank& Bank(const std::vector<SkinData*>& skins) {
        return MakeAsset<game::SkinDataBank>("Bank", [&](game::SkinDataBank& b) {
            for (SkinData* s : skins) b.skinDatasList.emplace_back(s);
        });
    }
    // Reads the store directly, past the object's own fields. The fallback of -1 stands for an
    // absent key, so a 0 here proves that the key was written.
    static std::vector<int> Stored(const SkinData& s) {
        return {SaveData::GetInt(s.save_StoreKey, -1), SaveData::GetInt(s.HasInteractedKey(), -1),
                SaveData::GetInt(s.JustUnlockedKey(), -1)};
    }
    static std::vector<bool> Flags(const SkinData& s) {
        return {s.owned, s.hasInteracted, s.justUnlocked};
    }
};

TEST_F(SkinDataTest, RangeEdgesAreIncluded) {
    const SkinData& s = Skin("A", 25, 74);
    EXPECT_FALSE(s.CheckIfUnitMatchTimeline(24));
    EXPECT_TRUE(s.CheckIfUnitMatchTimeline(25));
    EXPECT_TRUE(s.CheckIfUnitMatchTimeline(74));
    EXPECT_FALSE(s.CheckIfUnitMatchTimeline(75));
    // An open-ended range has INT_MAX as its end, and that end must match too; a check written as
    // value < endUnit + 1 would overflow here.
    const SkinData& top = Skin("Top", 3000, INT_MAX);
    EXPECT_TRUE(top.CheckIfUnitMatchTimeline(INT_MAX));
}

TEST_F(SkinDataTest, FreshInstallStoresThreeZerosPerCollectible) {
    SkinData& a = Skin("A");
    SkinData& b = Skin("B");
    a.owned = b.justUnlocked = true;  // stale memory is not kept
    Bank({&a, &b}).InitDataBank();
    for (const SkinData* s : {&a, &b}) {
        EXPECT_EQ(Stored(*s), (std::vector<int>{0, 0, 0})) << s->name;
        EXPECT_EQ(Flags(*s), (std::vector<bool>{false, false, false})) << s->name;
    }
}

TEST_F(SkinDataTest, InitSaveReadsOnlyOneAsTrue) {
    SkinData& s = Skin("A");
    SaveData::SetInt("A", 1);
    // A 2 reads as false: the flag needs exactly 1, not just a non-zero number.
    SaveData::SetInt("A_hasInteracted", 2);
    SaveData::SetInt("A_justUnlocked", 1);
    s.InitSave();
    EXPECT_EQ(Flags(s), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Stored(s), (std::vector<int>{1, 2, 1})) << "present keys are left as they are";
}

TEST_F(SkinDataTest, GetOwnerStateRereadsTheStoreAndCreatesAnAbsentKey) {
    SkinData& s = Skin("A");
    s.InitSave();
    SaveData::SetInt("A", 1);
    EXPECT_TRUE(s.GetOwnerState());
    SaveData::Store().DeleteKey("A");
    // With the key gone, the call writes 0 but returns the flag kept in memory, so at this point
    // the store says 0 while the object still says owned.
    EXPECT_TRUE(s.GetOwnerState()) << "an absent key leaves the flag as it was";
    EXPECT_EQ(SaveData::GetInt("A", -1), 0);
}

TEST_F(SkinDataTest, AnswersRecordFlagsAndSendOneDesignEventPerCollectible) {
    // The part after the colon is fixed text, not the collectible's key: the cases use the keys K0
    // to K5 and expect this same name.
    const Sent sell{"SellSkinOnFirstView:save_Playerpref", 0};
    const Sent keep{"SellSkinOnFirstView", 1};
    struct Case {
        const char* what;
        std::vector<char> answers;  // 's'ell, 'k'eep
        std::vector<bool> flags;    // owned, hasInteracted, justUnlocked
        std::vector<Sent> events;
    };
    // The first answer decides the one event; a second answer sends nothing. Keeping after a sale
    // still sets owned and justUnlocked, while selling after keeping changes no flag.
    const Case cases[] = {
        {"sell", {'s'}, {false, true, false}, {sell}},
        {"sell twice", {'s', 's'}, {false, true, false}, {sell}},
        {"keep after sell", {'s', 'k'}, {true, true, true}, {sell}},
        {"keep", {'k'}, {true, true, true}, {keep}},
        {"keep twice", {'k', 'k'}, {true, true, true}, {keep}},
        {"sell after keep", {'k', 's'}, {true, true, true}, {keep}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData::Store().DeleteAll();
        SkinData& s = Skin(std::string("K") + std::to_string(&c - cases));
        s.InitSave();
        // The kit lives for the whole test, so without this the events of earlier cases would be
        // counted again.
        kit.calls.clear();
        for (char answer : c.answers) answer == 's' ? s.SellByPlayerEvent() : s.KeepByPlayer();
        EXPECT_EQ(Flags(s), c.flags);
        std::vector<int> stored;
        for (bool f : c.flags) stored.push_back(f ? 1 : 0);
        EXPECT_EQ(Stored(s), stored);
        EXPECT_EQ(sent(), c.events);
        // What a later scene reads back.
        s.InitSave();
        EXPECT_EQ(Flags(s), c.flags);
    }
}

TEST_F(SkinDataTest, ShownUnlockingClearsTheStoredAndTheInMemoryFlag) {
    SkinData& s = Skin("A");
    s.InitSave();
    s.KeepByPlayer();
    s.HasBeenUnlockedAnimated();
    EXPECT_EQ(SaveData::GetInt("A_justUnlocked", -1), 0);
    EXPECT_FALSE(s.IsJustUnlocked());
    // Reading the store again shows that the clearing was saved; had just the flag in memory been
    // reset, the 1 stored by KeepByPlayer would come back here.
    s.InitSave();
    EXPECT_FALSE(s.IsJustUnlocked());
    EXPECT_TRUE(s.owned);
}

TEST_F(SkinDataTest, DrawIsUniformAmongTheThemesCandidatesForTheValue) {
    // For the value 100, Low ends one short and High starts one late, so Wide, Exact and Edge
    // remain as candidates.
    SkinData& low = Skin("Low", 0, 99);
    SkinData& wide = Skin("Wide", 50, 500);
    SkinData& exact = Skin("Exact", 100, 100);
    SkinData& edge = Skin("Edge", 100, 200);
    SkinData& high = Skin("High", 101, INT_MAX);
    game::SkinDataBank& bank = Bank({&low, &wide, &exact, &edge, &high});
    engine::Random::InitState(7);
    std::map<const SkinData*, int> drawn;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) drawn[bank.ChooseSkinData(Theme::DOG, 100).get()] += 1;
    // Checked before the loop, because drawn[s] would add a missing collectible with a count of 0
    // and so change the size.
    EXPECT_EQ(drawn.size(), 3u);
    for (const SkinData* s : {&wide, &exact, &edge}) {
        // 3000 draws over three candidates give about 1000 each, and 851 to 1149 pass. The
        // standard deviation is about 26, so a uniform draw fits easily while a clear bias fails.
        EXPECT_GT(drawn[s], kDraws / 3 - 150) << s->name;
        EXPECT_LT(drawn[s], kDraws / 3 + 150) << s->name;
    }
    EXPECT_EQ(bank.potentialSkinData.size(), 3u);
    EXPECT_EQ(bank.ChooseSkinData(Theme::DOG, 0).get(), &low);
    EXPECT_EQ(bank.potentialSkinData.size(), 1u) << "the candidates are those of the last draw";
    EXPECT_EQ(bank.ChooseSkinData(Theme::DOG, INT_MAX).get(), &high);
}

TEST_F(SkinDataTest, DrawWithoutCandidateTakesTheNearestRangeAndWarns) {
    SkinData& a = Skin("A", 10, 20);
    SkinData& b = Skin("B", 40, 50);
    SkinData& c = Skin("C", 60, 1000);
    game::SkinDataBank& bank = Bank({&a, &b, &c});
    struct Case {
        int value;
        const SkinData* expected;
    };
    // Distance is taken to the nearer end of a range. 29 is 9 above A's end and 11 below B's
    // start, so A wins; 31 reverses that. 30 is 10 from both, and 55 is 5 from both B and C, so
    // the earlier one in the bank wins. INT_MIN needs a distance wider than int, since 10 -
    // INT_MIN does not fit.
    const Case cases[] = {
        {0, &a},  {29, &a}, {31, &b},      {30, &a},  // equally near: the first
        {55, &b}, {56, &c}, {INT_MAX, &c}, {INT_MIN, &a},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        engine::LogCapture log;
        EXPECT_EQ(bank.ChooseSkinData(Theme::DOG, k.value).get(), k.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "theme DOG covers the run value " + std::to_string(k.value)));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, k.expected->name));
    }
}

TEST_F(SkinDataTest, DrawWithNoCollectibleOfTheThemeGivesNoneAndLogs) {
    game::SkinDataBank& bank = Bank({});
    engine::LogCapture log;
    // An empty bank has no nearest range to fall back on, so the result is an empty reference and
    // the log entry is an error, not a warning.
    EXPECT_FALSE(bank.ChooseSkinData(Theme::DOG, 5));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no collectible of the theme DOG at all"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "run value 5"));
}

class SkinManagerTest : public SkinDataTest {
protected:
    game::IntScriptableData* year = nullptr;
    game::StringScriptableData* theme = nullptr;

    // The object is inactive while the component is added, so the creation work waits for
    // SetActive(true) and finds the bank, year and theme assigned. The call also fills the
    // fixture's year and theme, which are null before it.
    game::SkinManager& Manager(game::SkinDataBank& bank) {
        year = &MakeAsset<game::IntScriptableData>("Year");
        theme = &MakeAsset<game::StringScriptableData>("Theme");
        engine::SceneObject& o = Create("Managers");
        o.SetActive(false);
        auto& m = o.AddComponent<game::SkinManager>();
        m.mySkinDataBank = &bank;
        m.playerCalendarYear = year;
        m.playerCurrentThematic = theme;
        o.SetActive(true);
        return m;
    }
};

TEST_F(SkinManagerTest, CreationReadsTheFlagsAndSetsTheTheme) {
    SkinData& a = Skin("A");
    SaveData::SetInt("A", 1);
    game::SkinManager& m = Manager(Bank({&a}));
    EXPECT_TRUE(a.owned);
    // Just the owner key was saved beforehand; the 0 shows that creation also wrote an absent key.
    EXPECT_EQ(SaveData::GetInt("A_justUnlocked", -1), 0);
    EXPECT_EQ(m.thematicLenght, 1);
    EXPECT_EQ(m.playerThematic, Theme::DOG);
    EXPECT_EQ(theme->Value(), game::NullableString("DOG"));
    EXPECT_FALSE(m.GetFinalSkinData()) << "nothing is drawn before the ending asks";
    EXPECT_EQ(&game::SkinManager::Instance(), &m);
}

TEST_F(SkinManagerTest, DrawReadsTheRunValueAndAnswersGoToTheDrawnCollectible) {
    SkinData& small = Skin("Small", 0, 99);
    SkinData& big = Skin("Big", 100, INT_MAX);
    game::SkinManager& m = Manager(Bank({&small, &big}));
    year->SetValue(150);
    m.SetFinalSkin();
    ASSERT_EQ(m.GetFinalSkinData().get(), &big);
    EXPECT_FALSE(m.IsSkinAlreadyOwned());
    m.SkinSellButton();
    EXPECT_EQ(sent(), (std::vector<Sent>{{"SellSkinOnFirstView:save_Playerpref", 0}}));
    m.SetSkinCollected();
    EXPECT_TRUE(m.IsSkinAlreadyOwned());
    EXPECT_TRUE(big.IsJustUnlocked());
    EXPECT_FALSE(small.hasInteracted);
    year->SetValue(3);
    // The year is read again at each draw: 3 falls in Small's range, so Small replaces Big.
    m.SetFinalSkin();
    EXPECT_EQ(m.GetFinalSkinData().get(), &small);
}

}  // namespace
