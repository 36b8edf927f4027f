// The sell-or-keep screen: hidden until the unboxing, then the name, keep or owned, sell and the
// share line popping in on their beats; keeping records the dog, moves the level on and reports
// the level completed, in that order; selling records the first answer only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/ending/SellKeepCanvas.h"
#include "game/ending/SkinData.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/SkinManager.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/framework/StringScriptableData.h"
#include "game/levels/ChapterData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelsBank.h"
#include "game/levels/RecordingKit.h"

namespace {

using game::SaveData;
using game::SellKeepCanvas;

// The catalogue's dog gets this string as its save_StoreKey, and the tests read and write SaveData
// under it directly, so both sides have to use this one constant.
constexpr const char* kKey = "Skin_Corgi";

class SellKeepCanvasTest : public testing_support::DataBankTest {
protected:
    // Nothing in this fixture clears the kit's call list, so a test that compares `calls` has to
    // name everything recorded since the test began, in order.
    testing_support::RecordingKit kit;
    game::SkinData* corgi = nullptr;
    game::SkinManager* skins = nullptr;
    game::IntScriptableData* levelID = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* peopleText = nullptr;
    engine::SceneObject* keep = nullptr;
    engine::SceneObject* owned = nullptr;
    engine::SceneObject* sell = nullptr;
    SellKeepCanvas* canvas = nullptr;

    // The catalogue (one dog for every value), the scene's skin manager and level loader (three
    // levels, the saved one 0), and the screen.
    void SetUp() override {
        DataBankTest::SetUp();
        // The pointer is kept non-const so that a test can change the asset after SetUp, as the
        // share test does with peopleOwningPercentage.
        corgi = &MakeAsset<game::SkinData>("CorgiSkin", [](game::SkinData& s) {
            s.skinName = "Corgi";
            s.save_StoreKey = kKey;
            s.peopleOwningPercentage = 12;
            s.endUnit = 1000;
        });
        auto& bank = MakeAsset<game::SkinDataBank>(
            "Catalogue", [&](game::SkinDataBank& b) { b.skinDatasList.emplace_back(corgi); });
        auto& value = MakeAsset<game::IntScriptableData>("Value");
        auto& theme = MakeAsset<game::StringScriptableData>("Theme");
        auto& chapter = MakeAsset<game::ChapterData>("Chapter", [&](game::ChapterData& c) {
            // With three levels, moving on from level 0 to level 1 stays inside the chapter, clear
            // of its end.
            for (const char* name : {"L1", "L2", "L3"})
                c.subLevels.emplace_back(&MakeAsset<game::LevelData>(name));
        });
        auto& levels = MakeAsset<game::LevelsBank>(
            "Levels", [&](game::LevelsBank& b) { b.chapters.emplace_back(&chapter); });
        levelID = &MakeAsset<game::IntScriptableData>("LevelID");

        // Components get their fields only after AddComponent returns, yet
        // EverythingIsHiddenAtCreation expects hidden elements without a single Step. All the
        // wiring below therefore belongs inside this scope, which ends with SetUp.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& managers = Create("Managers");
        skins = &managers.AddComponent<game::SkinManager>();
        skins->mySkinDataBank = &bank;
        skins->playerCalendarYear = &value;
        skins->playerCurrentThematic = &theme;
        auto& loader = managers.AddComponent<game::LevelLoader>();
        loader.levelsBank = &levels;
        loader.levelID = levelID;

        engine::SceneObject& root = Create("SellKeep");
        // The object names given here and below are looked up by the reveal test, whose beats name
        // their element by string. Renaming one leaves that lookup without an object to read.
        nameText = &Create("Name", &root.transform()).AddComponent<engine::TextLabel>();
        peopleText = &Create("People", &root.transform()).AddComponent<engine::TextLabel>();
        keep = &Create("Keep", &root.transform());
        owned = &Create("Owned", &root.transform());
        sell = &Create("Sell", &root.transform());
        canvas = &root.AddComponent<SellKeepCanvas>();
        canvas->nameText = nameText;
        canvas->fakePeopleText = peopleText;
        canvas->keepButton = keep;
        canvas->fakeOwnedButton = owned;
        canvas->sellButton = sell;
    }

    // Has to run before StartUnboxing and before either answer: all three throw NullReferenceError
    // while no dog is drawn.
    void Draw() { skins->SetFinalSkin(); }
    std::vector<engine::SceneObject*> Elements() const {
        return {&nameText->object(), &peopleText->object(), keep, owned, sell};
    }
    // One axis stands for the whole scale, which is enough to follow a pop-in from 0 to 1.
    static float Scale(const engine::SceneObject* o) { return o->transform().localScale().x; }
};

TEST_F(SellKeepCanvasTest, EverythingIsHiddenAtCreation) {
    for (const engine::SceneObject* o : Elements()) EXPECT_FALSE(o->activeSelf()) << o->name;
}

TEST_F(SellKeepCanvasTest, TheTextsShowTheDrawnDogsNameAndShare) {
    // The shares cover both ends of the percentage range and a value between. No Step runs inside
    // the loop, so StartUnboxing itself has to write the texts, and a repeated call has to replace
    // them: share 0 gives "0% OF PEOPLE DISCOVERED THIS ITEM".
    for (int share : {0, 12, 100}) {
        corgi->peopleOwningPercentage = share;
        Draw();
        canvas->StartUnboxing();
        EXPECT_EQ(nameText->text(), "Corgi");
        EXPECT_EQ(peopleText->text(), std::to_string(share) + "% OF PEOPLE DISCOVERED THIS ITEM");
    }
}

// One element of the reveal: when it comes in, how long it grows and by which ease.
struct Beat {
    // The scene object's name as given in SetUp, not the canvas field's.
    const char* element;
    // Seconds since StartUnboxing, not since the previous beat.
    float start;
    float duration;
    engine::Ease ease;
};

class SellKeepRevealTest : public SellKeepCanvasTest, public ::testing::WithParamInterface<bool> {};

// Whether the dog was owned is read when the button comes in, not when the unboxing starts.
TEST_P(SellKeepRevealTest, ElementsPopInOnTheirBeatsWithTheirEases) {
    const bool ownedBefore = GetParam();
    Draw();
    canvas->StartUnboxing();
    SaveData::SetInt(kKey, ownedBefore ? 1 : 0);
    const std::vector<Beat> beats = {
        {"Name", 0.0f, 0.6f, engine::Ease::OutBack},
        {ownedBefore ? "Owned" : "Keep", 0.4f, 0.9f, engine::Ease::OutElastic},
        {"Sell", 0.6f, 0.9f, engine::Ease::OutElastic},
        {"People", 0.8f, 0.6f, engine::Ease::OutBack},
    };
    // The button for the other case has to stay inactive in every sampled frame, not just at the
    // end.
    const engine::SceneObject* never = ownedBefore ? keep : owned;

    // scales[frame][element], frame 0 being right after StartUnboxing; -1 while inactive.
    std::vector<std::vector<float>> scales;
    const auto sample = [&] {
        std::vector<float> row;
        for (const Beat& b : beats) {
            const engine::SceneObject* o = nullptr;
            for (const engine::SceneObject* e : Elements())
                if (e->name == b.element) o = e;
            // An element that has just come in is active at scale 0, so 0 cannot also mean hidden.
            // The marker -1 keeps the two apart for the search below.
            row.push_back(o->activeSelf() ? Scale(o) : -1.0f);
        }
        scales.push_back(std::move(row));
        EXPECT_FALSE(never->activeSelf()) << "frame " << scales.size() - 1;
    };
    sample();
    // The last pop-in ends at 0.6 + 0.9 = 1.5 s, and the frames sampled have to reach past that,
    // since scales[full] is indexed without a bounds check. With a frame of 1/60 s, 150 frames
    // cover 2.5 s.
    for (int f = 0; f < 150; ++f) {
        Step();
        sample();
    }

    for (size_t i = 0; i < beats.size(); ++i) {
        const Beat& b = beats[i];
        SCOPED_TRACE(b.element);
        size_t on = 0;
        while (on < scales.size() && scales[on][i] < 0) ++on;
        ASSERT_LT(on, scales.size()) << "never shown";
        // A beat may land one frame to either side of its time, with a little room for float
        // error. At 1/60 s a frame, the 0.4 s beat belongs on frame 24, and frames 23 to 25 pass.
        EXPECT_NEAR(static_cast<float>(on) * kFrame, b.start, kFrame * 1.01f);
        EXPECT_EQ(scales[on][i], 0.0f) << "grows from nothing";
        // Rounded rather than truncated, so that float error cannot lose a frame: 0.3 s at 1/60 s
        // is 18 frames. The ease is then evaluated at the time of that whole frame, not at an
        // assumed 0.5, so the comparison holds even if half the duration falls between frames.
        const size_t half = on + static_cast<size_t>(std::lround(b.duration / 2 / kFrame));
        const size_t full = on + static_cast<size_t>(std::lround(b.duration / kFrame));
        const float t = static_cast<float>(half - on) * kFrame / b.duration;
        EXPECT_NEAR(scales[half][i], engine::Easing::Evaluate(b.ease, t), 1e-3f);
        // Compared exactly: the tween has to finish on 1 itself, and the last row shows that
        // nothing moves the scale afterwards.
        EXPECT_EQ(scales[full][i], 1.0f);
        EXPECT_EQ(scales.back()[i], 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(OwnedBefore, SellKeepRevealTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Owned" : "New"; });

TEST_F(SellKeepCanvasTest, ASecondUnboxingPopsEverythingInAgainFromNothing) {
    Draw();
    canvas->StartUnboxing();
    // At 0.5 s the name is most of the way through its 0.6 s and the keep button is 0.1 s into its
    // own growth, so the restart interrupts two running pop-ins.
    StepSeconds(0.5f);
    ASSERT_GT(Scale(&nameText->object()), 0.5f);
    ASSERT_GT(Scale(keep), 0.0f);
    canvas->StartUnboxing();
    EXPECT_EQ(Scale(&nameText->object()), 0.0f);
    Step();
    EXPECT_LT(Scale(&nameText->object()), 0.5f) << "the first pop-in no longer writes the scale";
    // The second reveal's keep beat comes 0.4 s after it began, from 0 again.
    std::vector<float> keepScales{Scale(keep)};
    // The keep button still carries its scale from the first reveal, so the first exact 0 marks
    // its new beat. Index 0 is taken one Step after the restart, and the one-frame tolerance
    // absorbs that. At 1/60 s a frame, 36 frames reach 0.6 s, well past the beat.
    for (int f = 0; f < 36; ++f) {
        Step();
        keepScales.push_back(Scale(keep));
    }
    const auto zero = std::find(keepScales.begin(), keepScales.end(), 0.0f);
    ASSERT_NE(zero, keepScales.end());
    EXPECT_NEAR(static_cast<float>(zero - keepScales.begin()) * kFrame, 0.4f, kFrame * 1.01f);
    StepSeconds(2);
    // The owned button is left out because the keep button came in for this dog.
    for (const engine::SceneObject* o : Elements())
        if (o != owned) {
            EXPECT_EQ(Scale(o), 1.0f) << o->name;
        }
}

// Every step of the keep answer runs after the previous one: a listener on the level number
// sees the dog kept and the buttons gone, and no report to the kit yet.
TEST_F(SellKeepCanvasTest, KeepingHidesTheButtonsKeepsTheDogThenMovesTheLevelOnThenReports) {
    Draw();
    canvas->StartUnboxing();
    StepSeconds(2);
    // Records the state at the moment the level number changes, which checks after KeepItemChoice
    // returns could not tell apart from the final state.
    struct Probe {
        const engine::SceneObject* keep;
        const engine::SceneObject* sell;
        const testing_support::RecordingKit* kit;
        std::vector<std::string> seen;
        void On(const int& level) {
            const bool hidden = !keep->activeSelf() && !sell->activeSelf();
            const bool kept = SaveData::GetInt(kKey, 0) == 1;
            // Looks for LevelCompleted alone, so the design event that keeping also sends does not
            // count as the report.
            const bool reported = !kit->Calls("LevelCompleted").empty();
            seen.push_back(std::to_string(level) + (hidden ? " hidden" : " shown") +
                           (kept ? " kept" : " not kept") +
                           (reported ? " reported" : " unreported"));
        }
    } probe{keep, sell, &kit, {}};
    levelID->OnValueChange().Subscribe(&probe, &Probe::On);

    canvas->KeepItemChoice();
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"1 hidden kept unreported"}));
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 1);
    // Keeping sends the value 1 and selling sends 0, under event names that differ by the suffix
    // ":save_Playerpref".
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"TrackDesignEvent SellSkinOnFirstView 1",
                                                   "LevelCompleted"}));
    EXPECT_TRUE(corgi->IsJustUnlocked());
    EXPECT_TRUE(nameText->object().activeSelf()) << "the texts stay";
    EXPECT_TRUE(peopleText->object().activeSelf());
    // The probe is a local, so it has to be unsubscribed before it goes out of scope.
    levelID->OnValueChange().Unsubscribe(&probe, &Probe::On);
}

TEST_F(SellKeepCanvasTest, SellingRecordsTheFirstAnswerOnlyAndLeavesTheLevel) {
    Draw();
    canvas->StartUnboxing();
    StepSeconds(2);
    canvas->SellItemChoice();
    // The repeated answer must add nothing: the kit's list below still holds a single event.
    canvas->SellItemChoice();
    EXPECT_EQ(kit.calls,
              (std::vector<std::string>{"TrackDesignEvent SellSkinOnFirstView:save_Playerpref 0"}));
    EXPECT_EQ(levelID->Value(), 0);
    // The default of -1 tells a saved 0 from a key that was never written, here and in the next
    // check.
    EXPECT_EQ(SaveData::GetInt("CurrentLevelID", -1), 0);
    EXPECT_EQ(SaveData::GetInt(kKey, -1), 0) << "not owned";
    EXPECT_TRUE(sell->activeSelf()) << "the screen hides nothing itself";
    EXPECT_TRUE(keep->activeSelf());
}

TEST_F(SellKeepCanvasTest, WithoutADrawnDogTheUnboxingAndAnswersThrowAndShowNothing) {
    EXPECT_THROW(canvas->StartUnboxing(), engine::NullReferenceError);
    EXPECT_THROW(canvas->SellItemChoice(), engine::NullReferenceError);
    EXPECT_THROW(canvas->KeepItemChoice(), engine::NullReferenceError);
    // Every beat starts within 0.8 s, so after 1 s an element scheduled before the throw would
    // already be showing.
    StepSeconds(1);
    for (const engine::SceneObject* o : Elements()) EXPECT_FALSE(o->activeSelf()) << o->name;
    // A keep answer that throws must not get halfway: the level stays at 0 and the kit hears
    // nothing.
    EXPECT_EQ(levelID->Value(), 0);
    EXPECT_TRUE(kit.calls.empty());
}

}  // namespace
