// The shelter built in code: three places under one root, a catalogue of three collectibles with
// one small model. What a filling shows for a fresh install, for dogs owned since long and for one
// kept since the last visit (its unlock: the wait, the confetti, the pop-in, the end and the
// flags), leaving the shelter halfway through the unlock, and the fillings that stop early.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/ending/EndingEvents.h"
#include "game/ending/ShelterSpawnPoint.h"
#include "game/ending/ShelterSystem.h"
#include "game/ending/SkinData.h"
#include "game/ending/SkinDataBank.h"
#include "game/framework/SaveData.h"

namespace {

using game::EndingEvents;
using game::SaveData;
using game::ShelterSpawnPoint;
using game::ShelterSystem;
using game::SkinData;

// The prefab's own builder sets this offset, so a model found at it under its place has kept the
// authored placement rather than being reset to the place's origin.
constexpr engine::Vector3 kModelPlacement{0, 0.4f, 0.1f};

// The numbers of one shelterFilled event, copied out so that whole events compare with ==. {3, 3,
// 2, 1} reads: three places, three of them given a collectible, two dogs owned, one of those two
// unlocking.
struct Filled {
    int places, assigned, owned, unlocking;
    bool operator==(const Filled&) const = default;
};

// A test writes the flags with Save, calls Build and only then steps, because the filling happens
// in the first frame and works from the flags as they stand then. The recording lists are not
// emptied by Build: a test that builds several shelters clears what it wants to compare from
// scratch.
class ShelterTest : public testing_support::DataBankTest {
protected:
    // One model serves all three collectibles, so the tests tell the dogs apart by their place and
    // not by their look.
    engine::Prefab* pup = nullptr;
    std::vector<SkinData*> skins;
    game::SkinDataBank* bank = nullptr;
    // The last shelter built.
    ShelterSystem* shelter = nullptr;
    // Same order as skins, so an index means the same dog in both. The pointers go stale when the
    // shelter is destroyed and stay so until the next Build.
    std::vector<ShelterSpawnPoint*> places;
    engine::TextLabel* label = nullptr;
    std::vector<Filled> filled;
    std::vector<std::string> unlocked;  // "name key"
    // "start i" / "end i" from the places' wiring.
    std::vector<std::string> wired;

    void SetUp() override {
        DataBankTest::SetUp();
        // The store is reached through a static call and outlives a single fixture, so flags left
        // by an earlier test would otherwise count as owned dogs here.
        SaveData::Store().DeleteAll();
        filledListener_.Listen(EndingEvents::shelterFilled(), [this](const auto& e) {
            filled.push_back({e.places, e.assigned, e.owned, e.unlocking});
        });
        // Name and key are copied into strings of the fixture's own, because the event is only
        // lent for the duration of the call.
        unlockedListener_.Listen(EndingEvents::shelterUnlocked(), [this](const auto& e) {
            unlocked.push_back(std::string(e.name) + " " + std::string(e.key));
        });
        pup = &MakeAsset<engine::Prefab>("PupModel", [](engine::Prefab& p) {
            p.builder = [](engine::SceneObject& root) {
                root.transform().SetLocalPosition(kModelPlacement);
            };
        });
        // The stem gives every name: "Pebble" makes the asset PebbleSkin with the key Skin_Pebble,
        // and its second flag is stored under Skin_Pebble_justUnlocked.
        for (const char* name : {"Biscuit", "Pebble", "Noodle"})
            skins.push_back(&MakeAsset<SkinData>(std::string(name) + "Skin", [&](SkinData& s) {
                s.skinName = name;
                s.save_StoreKey = std::string("Skin_") + name;
                s.dataDogCollectingObject = pup;
            }));
        // The order of this list decides the places: Biscuit goes to place 0, Pebble to 1, Noodle
        // to 2.
        bank = &MakeAsset<game::SkinDataBank>("Catalogue", [&](game::SkinDataBank& b) {
            for (SkinData* s : skins) b.skinDatasList.emplace_back(s);
        });
    }
    // What the save holds before the SkinManager of the scene reads it: per collectible, its
    // owned and just-unlocked flags.
    void Save(const std::vector<std::pair<int, int>>& flags) {
        // Takes at most three pairs, as the index also runs through skins. {1, 1} is a dog owned
        // and not yet shown, {1, 0} one already seen.
        for (size_t i = 0; i < flags.size(); ++i) {
            SaveData::SetInt(skins[i]->save_StoreKey, flags[i].first);
            SaveData::SetInt(skins[i]->JustUnlockedKey(), flags[i].second);
        }
        bank->InitDataBank();
    }

    // A shelter with `count` places, each with its confetti child; filled at its first frame.
    ShelterSystem& Build(size_t count = 3) {
        places.clear();
        // Stays open until the function returns, so the whole tree, with its references and
        // listeners, is put together inside it.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& root = Create("Shelter");
        shelter = &root.AddComponent<ShelterSystem>();
        shelter->mysSkinDataBank = bank;
        label = &Create("Collected", &root.transform()).AddComponent<engine::TextLabel>();
        shelter->collectedText = label;
        for (size_t i = 0; i < count; ++i) {
            engine::SceneObject& o = Create("Place" + std::to_string(i), &root.transform());
            o.transform().SetLocalPosition({static_cast<float>(i) * 2, 0, 0});
            auto& place = o.AddComponent<ShelterSpawnPoint>();
            auto& confetti =
                Create("Confetti", &o.transform()).AddComponent<engine::ParticleEffect>();
            // With no play on awake and no loop, a confetti seen playing must have been started by
            // the place.
            confetti.playOnAwake = false;
            confetti.loop = false;
            confetti.duration = 0.3f;
            place.confettiFX = &confetti;
            // The index is captured by value: the listener runs long after this loop's variable is
            // gone.
            place.onStartShelfUnlockAnim.AddListener([this, i] { Note("start", i); });
            place.onSEndShelfUnlockAnim.AddListener([this, i] { Note("end", i); });
            // The shelter's list and the fixture's get the places in the same order, which lets
            // the tests address both with one index.
            shelter->shelterSpawnPointList.emplace_back(&place);
            places.push_back(&place);
        }
        return *shelter;
    }

    // Models shown, by place: their count as children of the place (at most one each).
    std::vector<int> Models() const {
        std::vector<int> out;
        // Build gives each place exactly one child, the confetti, so a place with a dog has 2 - 1
        // = 1. Another child added in Build would shift every count.
        for (const ShelterSpawnPoint* p : places)
            out.push_back(static_cast<int>(p->object().children().size()) - 1);  // - confetti
        return out;
    }
    // Call it only for a place that has a model, since the pointer is followed unchecked.
    float Scale(size_t place) const { return places[place]->model()->transform().localScale().x; }
    bool ConfettiPlaying(size_t place) const { return places[place]->confettiFX->isPlaying(); }

private:
    // The inner brackets make a std::string first; two bare character pointers could not be added.
    void Note(const char* what, size_t i) { wired.push_back(what + (" " + std::to_string(i))); }

    // Members and not locals of SetUp, because they must still be listening while the test body
    // runs.
    engine::Listening<const EndingEvents::ShelterFilled&> filledListener_;
    engine::Listening<const EndingEvents::ShelterUnlocked&> unlockedListener_;
};

TEST_F(ShelterTest, AFreshInstallShowsNothingAndAnimatesNothing) {
    // Save is not used here: the store holds no key at all, which is not the same as flags stored
    // as 0.
    bank->InitDataBank();
    Build();
    Step(120);
    EXPECT_EQ(Models(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(wired.empty());
    EXPECT_TRUE(unlocked.empty());
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_FALSE(ConfettiPlaying(i));
        EXPECT_EQ(places[i]->mySkinData.get(), skins[i]) << "every place is given its collectible";
    }
    // Comparing the whole list also proves that the shelter filled once in 120 frames. All three
    // places count as assigned although no dog is owned.
    EXPECT_EQ(filled, (std::vector<Filled>{{3, 3, 0, 0}}));
    EXPECT_EQ(label->text(), "0 / 3");
}

TEST_F(ShelterTest, DogsOwnedSinceLongStandAtOnceWithoutEvents) {
    Save({{1, 0}, {0, 0}, {1, 0}});
    Build();
    // A single frame has to be enough: a dog already seen skips the wait that a fresh one goes
    // through.
    Step();
    EXPECT_EQ(Models(), (std::vector<int>{1, 0, 1}));
    for (size_t i : {0u, 2u}) {
        const engine::Transform& model = places[i]->model()->transform();
        EXPECT_EQ(model.parent(), &places[i]->transform());
        EXPECT_VEC_NEAR(model.localPosition(), kModelPlacement, 1e-5f);
        EXPECT_FLOAT_EQ(Scale(i), 1);
        EXPECT_FALSE(ConfettiPlaying(i));
    }
    // Runs well past the length of an unlock, so that one started by mistake would have left its
    // events.
    Step(120);
    EXPECT_TRUE(wired.empty());
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(filled, (std::vector<Filled>{{3, 3, 2, 0}}));
    EXPECT_EQ(label->text(), "2 / 3");
}

// The catalogue was read with Pebble at 0 while the store now says 1. The dog can stand only if
// the filling asks the store.
TEST_F(ShelterTest, OwnershipIsReadAgainFromTheStore) {
    Save({{0, 0}, {0, 0}, {0, 0}});
    SaveData::SetInt("Skin_Pebble", 1);  // kept after the catalogue was read
    Build();
    Step();
    EXPECT_EQ(Models(), (std::vector<int>{0, 1, 0}));
}

TEST_F(ShelterTest, ADogJustKeptWaitsThenPopsInWithConfettiAndClearsItsFlags) {
    Save({{1, 0}, {1, 1}, {0, 0}});
    Build();
    Step();
    EXPECT_EQ(wired, (std::vector<std::string>{"start 1"}));
    // A dog just kept counts as owned too: Biscuit and Pebble make 2, and Pebble alone makes the 1
    // unlocking.
    EXPECT_EQ(filled, (std::vector<Filled>{{3, 3, 2, 1}}));
    EXPECT_EQ(Models(), (std::vector<int>{1, 0, 0})) << "the one kept since long stands at once";

    // The wait: nothing shows before 0.5 s.
    const int waited = StepUntil([&] { return places[1]->model() != nullptr; }) + 1;
    // The added 1 is the frame stepped above, which already belongs to the wait. The tolerance of
    // one and a half frames absorbs the rounding to whole frames.
    EXPECT_NEAR(waited * kFrame, 0.5f, 1.5f * kFrame);
    EXPECT_TRUE(ConfettiPlaying(1));
    EXPECT_LT(Scale(1), 0.5f) << "it grows from nothing";
    EXPECT_EQ(places[1]->model()->transform().parent(), &places[1]->transform());
    EXPECT_VEC_NEAR(places[1]->model()->transform().localPosition(), kModelPlacement, 1e-5f);

    // The pop-in, out-elastic: past full size on the way, ending at 1 with the end event.
    float largest = 0;
    // The condition doubles as a probe: it notes the scale as the frames pass, since the overshoot
    // is over by the time the end event comes.
    const int grew = StepUntil([&] {
        largest = std::max(largest, Scale(1));
        return !wired.empty() && wired.back() == "end 1";
    });
    EXPECT_NEAR(grew * kFrame, 0.7f, 1.5f * kFrame);
    EXPECT_GT(largest, 1.05f);
    EXPECT_FLOAT_EQ(Scale(1), 1);
    // The default of -1 tells a flag stored as 0 from a key that was removed.
    EXPECT_EQ(SaveData::GetInt("Skin_Pebble_justUnlocked", -1), 0);
    EXPECT_FALSE(skins[1]->justUnlocked);
    EXPECT_EQ(SaveData::GetInt("Skin_Pebble", -1), 1) << "still owned";
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Pebble Skin_Pebble"}));
    EXPECT_EQ(wired, (std::vector<std::string>{"start 1", "end 1"}));
    Step(120);
    EXPECT_EQ(Models(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(unlocked.size(), 1u);

    // A second visit in this scene, with the catalogue as it stands: no unlock again.
    engine.DestroyImmediate(shelter->object());
    wired.clear();
    Build();
    Step();
    EXPECT_EQ(Models(), (std::vector<int>{1, 1, 0}));
    EXPECT_FLOAT_EQ(Scale(1), 1);
    Step(120);
    EXPECT_TRUE(wired.empty());
    // The first visit's event is still in the list, hence only the last one is compared.
    EXPECT_EQ(filled.back(), (Filled{3, 3, 2, 0}));
}

// The wait and the pop-in take about 0.5 + 0.7 = 1.2 s, so 1.3 s is enough only if the dogs run
// side by side; one after another they would need about 3.6 s. All starts come before the first
// end, in list order.
TEST_F(ShelterTest, AllDogsJustKeptUnlockTogether) {
    Save({{1, 1}, {1, 1}, {1, 1}});
    Build();
    StepSeconds(1.3f);
    EXPECT_EQ(unlocked.size(), 3u);
    EXPECT_EQ(wired, (std::vector<std::string>{"start 0", "start 1", "start 2", "end 0", "end 1",
                                               "end 2"}));
}

TEST_F(ShelterTest, LeavingHalfwayFinishesTheUnlockAtOnce) {
    struct Case {
        const char* what;
        float after;        // seconds into the unlock
        bool wholeShelter;  // the shelter's root deactivated, else the place's component disabled
    };
    // 0.2 s falls inside the wait of 0.5 s, when no model exists yet; 0.8 s is about 0.3 s into
    // the pop-in.
    const Case cases[] = {
        {"shelter left while waiting", 0.2f, true},
        {"shelter left while popping in", 0.8f, true},
        {"place switched off while popping in", 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends with the flag cleared, so it is set afresh, in the store and in the
        // catalogue, before the next one.
        Save({{0, 0}, {1, 1}, {0, 0}});
        wired.clear();
        unlocked.clear();
        Build();
        Step();
        StepSeconds(c.after);
        // Makes sure that the unlock is really under way; had it already ended, the checks below
        // would pass without the leaving having done anything.
        ASSERT_TRUE(wired.size() == 1 && places[1]->isUnlocking());

        if (c.wholeShelter)
            shelter->object().SetActive(false);
        else
            places[1]->SetEnabled(false);
        // No frame is stepped after the switch-off, so the end, the event and the flags must all
        // be settled within that call.
        EXPECT_EQ(wired, (std::vector<std::string>{"start 1", "end 1"}));
        EXPECT_EQ(unlocked, (std::vector<std::string>{"Pebble Skin_Pebble"}));
        // In the waiting case the model has to be created by the leaving itself. The check is
        // fatal because Scale follows the pointer.
        ASSERT_NE(places[1]->model(), nullptr);
        EXPECT_FLOAT_EQ(Scale(1), 1);
        EXPECT_EQ(SaveData::GetInt("Skin_Pebble_justUnlocked", -1), 0);
        EXPECT_FALSE(skins[1]->justUnlocked);

        // Coming back: the dog stands, full size, and nothing plays again.
        shelter->object().SetActive(true);
        // Both switches are turned back on whichever one the case used, so one ending serves all
        // three.
        places[1]->SetEnabled(true);
        Step(120);
        EXPECT_EQ(Models(), (std::vector<int>{0, 1, 0}));
        EXPECT_FLOAT_EQ(Scale(1), 1);
        EXPECT_EQ(wired.size(), 2u);
        EXPECT_EQ(unlocked.size(), 1u);
        engine.DestroyImmediate(shelter->object());
    }
}

// Destroying differs from deactivating: the unlock is not finished early, so both copies of the
// flag, stored and in memory, must survive for the next visit.
TEST_F(ShelterTest, AShelterDestroyedHalfwayKeepsTheUnlockForTheNextVisit) {
    Save({{0, 0}, {1, 1}, {0, 0}});
    Build();
    Step();
    StepSeconds(0.8f);
    engine.Destroy(shelter->object());
    // The frame in which the requested destruction is carried out.
    Step();
    EXPECT_EQ(SaveData::GetInt("Skin_Pebble_justUnlocked", -1), 1);
    EXPECT_TRUE(skins[1]->justUnlocked);
    EXPECT_EQ(wired, (std::vector<std::string>{"start 1"})) << "nothing is left to tell";
    EXPECT_TRUE(unlocked.empty());

    // The next visit, with the catalogue read again, plays the unlock in full.
    bank->InitDataBank();
    wired.clear();
    Build();
    Step();
    // Built from the place's own constants, so a change of timing does not break this test; the
    // 0.1 s is slack for whole frames.
    StepSeconds(ShelterSpawnPoint::kUnlockWaitSeconds + ShelterSpawnPoint::kPopInSeconds + 0.1f);
    EXPECT_EQ(wired, (std::vector<std::string>{"start 1", "end 1"}));
    EXPECT_EQ(unlocked, (std::vector<std::string>{"Pebble Skin_Pebble"}));
    EXPECT_EQ(SaveData::GetInt("Skin_Pebble_justUnlocked", -1), 0);
}

TEST_F(ShelterTest, TheFillingStopsAtTheFirstCollectibleWithoutAPlaceOrOfAnotherTheme) {
    struct Case {
        const char* what;
        size_t places;
        int emptyPlace;  // -1: none
        int otherTheme;  // -1: none
        std::vector<int> models;
        Filled filled;
        engine::LogLevel level;
        const char* logged;
    };
    // In every case the filling stops, it does not skip. With place 1 empty, Noodle is owned and
    // place 2 is free, yet only Biscuit stands: models {1, 0, 0}, assigned 1. With two places,
    // both are filled before Noodle finds none: {2, 2, 2, 0}.
    const Case cases[] = {
        {"a place short",
         2,
         -1,
         -1,
         {1, 1},
         {2, 2, 2, 0},
         engine::LogLevel::Error,
         "shelterSpawnPointList[2] is missing, so 'NoodleSkin' has no place"},
        {"an empty place",
         3,
         1,
         -1,
         {1, 0, 0},
         {3, 1, 1, 0},
         engine::LogLevel::Error,
         "shelterSpawnPointList[1] is empty"},
        {"another theme",
         3,
         -1,
         1,
         {1, 0, 0},
         {3, 1, 1, 0},
         engine::LogLevel::Warning,
         "'PebbleSkin' (skinDatasList[1]) is not of the theme DOG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are owned, so a dog that is absent can only be due to the stop.
        Save({{1, 0}, {1, 0}, {1, 0}});
        // The collectibles are shared by the cases, so the theme changed by one must be put back
        // for the next.
        for (SkinData* s : skins) s->skinTheme = SkinData::themeEnumerator::DOG;
        if (c.otherTheme >= 0)
            skins[static_cast<size_t>(c.otherTheme)]->skinTheme =
                static_cast<SkinData::themeEnumerator>(1);
        filled.clear();
        Build(c.places);
        if (c.emptyPlace >= 0) {
            const auto at = static_cast<size_t>(c.emptyPlace);
            // Done after Build and before the first Step, which is when the shelter goes through
            // its list.
            shelter->shelterSpawnPointList[at] = nullptr;
            places.erase(places.begin() + c.emptyPlace);
        }
        // Opened after Build, so it holds just the messages of the filling frame.
        engine::LogCapture capture;
        Step();
        EXPECT_TRUE(capture.Contains(c.level, c.logged));
        EXPECT_TRUE(capture.Contains(c.level, "Shelter"));
        std::vector<int> models = Models();
        // Puts the removed place back as a 0, so {1, 0} becomes {1, 0, 0} and lines up with the
        // expected list.
        if (c.emptyPlace >= 0) models.insert(models.begin() + c.emptyPlace, 0);
        EXPECT_EQ(models, c.models);
        EXPECT_EQ(filled, (std::vector<Filled>{c.filled}));
        engine.DestroyImmediate(shelter->object());
    }
}

}  // namespace
