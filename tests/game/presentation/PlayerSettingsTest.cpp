// The player's settings: their defaults, a round trip through the save, damaged entries used
// clamped with a warning and kept, the panel's steps and texts, and what each setting does to
// the game (haptic pulses, slow motions, freeze frames and flashes, the
// frame-rate target).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/DataBankFixture.h"
#include "game/framework/SaveData.h"
#include "game/presentation/HapticHandler.h"
#include "game/presentation/HitFXCanvas.h"
#include "game/presentation/MyTimeManager.h"
#include "game/presentation/PlayerSettings.h"
#include "game/presentation/PresentationEvents.h"

namespace {

using game::PlayerSettings;
using game::SaveData;
using Setting = PlayerSettings::Setting;

using PlayerSettingsTest = testing_support::DataBankTest;

// Drives the settings through their setters, the panel's steps and raw entries in the save, then
// checks the values, the texts and what reaches the engine. Values live in the save behind
// SaveData and are read from there, falling back to a default when an entry is absent. A change is
// announced to listeners, and the applier component hands the new values to the engine while a
// scene runs. Each test expects to begin with an empty save.
TEST_F(PlayerSettingsTest, AFreshSaveReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(PlayerSettings::steeringSensitivity(), 1.0f);
    EXPECT_EQ(PlayerSettings::volume(), 80);
    EXPECT_FLOAT_EQ(PlayerSettings::volume01(), 0.8f);
    EXPECT_TRUE(PlayerSettings::haptics());
    EXPECT_FALSE(PlayerSettings::reducedMotion());
    EXPECT_EQ(PlayerSettings::frameRateCap(), 60);
    // The reads above fell back to the defaults and must not have stored them.
    for (const std::string* key :
         {&PlayerSettings::kSteeringSensitivityKey, &PlayerSettings::kVolumeKey,
          &PlayerSettings::kHapticsKey, &PlayerSettings::kReducedMotionKey,
          &PlayerSettings::kFrameRateCapKey})
        EXPECT_FALSE(SaveData::Store().HasKey(*key)) << *key;
}

TEST_F(PlayerSettingsTest, SettersWriteTheSaveAndANewRunReadsThemBack) {
    int changes = 0;
    engine::Listening<> listening;
    listening.Listen(PlayerSettings::changed(), [&] { ++changes; });
    PlayerSettings::SetSteeringSensitivity(1.75f);
    PlayerSettings::SetVolume(30);
    PlayerSettings::SetHaptics(false);
    PlayerSettings::SetReducedMotion(true);
    PlayerSettings::SetFrameRateCap(0);
    // One announcement for each of the five setters.
    EXPECT_EQ(changes, 5);
    PlayerSettings::SetVolume(30);
    EXPECT_EQ(changes, 5) << "the same value again is no change";

    // Reads the raw entries to fix the stored form: switches are the ints 0 and 1, and no
    // frame-rate cap is 0. The fallbacks passed here differ from the expected values, so a missing
    // entry cannot pass for a stored one.
    EXPECT_EQ(SaveData::GetFloat("Settings_SteeringSensitivity", 0), 1.75f);
    EXPECT_EQ(SaveData::GetInt("Settings_Volume", -1), 30);
    EXPECT_EQ(SaveData::GetInt("Settings_Haptics", -1), 0);
    EXPECT_EQ(SaveData::GetInt("Settings_ReducedMotion", -1), 1);
    EXPECT_EQ(SaveData::GetInt("Settings_FrameRateCap", -1), 0);

    // Another save handed in (the next run's): its entries are read, and the change told.
    auto next = engine::MakeMemoryStore();
    next->SetFloat("Settings_SteeringSensitivity", 0.75f);
    next->SetInt("Settings_Volume", 100);
    next->SetInt("Settings_Haptics", 1);
    next->SetInt("Settings_ReducedMotion", 0);
    next->SetInt("Settings_FrameRateCap", 120);
    SaveData::SetStore(next.get());
    EXPECT_EQ(PlayerSettings::steeringSensitivity(), 0.75f);
    // One announcement for the whole new store, not one for each entry that differs.
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(PlayerSettings::volume(), 100);
    EXPECT_TRUE(PlayerSettings::haptics());
    EXPECT_FALSE(PlayerSettings::reducedMotion());
    EXPECT_EQ(PlayerSettings::frameRateCap(), 120);
    // Takes `next` out of SaveData before the end of the test frees it, or SaveData would be left
    // with a dangling pointer.
    SaveData::SetStore(nullptr);
}

TEST_F(PlayerSettingsTest, ADamagedEntryIsUsedClampedWithAWarningNamingItsKeyAndIsKept) {
    struct Case {
        const char* key;
        std::function<void()> damage;
        // Reads go through the setting's text, so floats, ints and switches can all be compared as
        // strings.
        std::function<std::string()> read;
        std::string expected;
    };
    // The store is read when damaged: each case starts on a fresh one.
    auto store = []() -> engine::KeyValueStore& { return SaveData::Store(); };
    // Numbers out of range go to the nearest limit: 9 to 2x, -40 to 0%, 250 to 100%. An entry of
    // the wrong type gives the default, so "fast" reads as 1x and a float for reduced motion as
    // Off. A switch takes any int but 0 as On. A cap of 75 gives 60, which is 15 away against 45
    // for 120. For INT_MIN + 1 the distance to 30 no longer fits an int, so the choice must not
    // overflow, and it must not turn into the 0 that means no cap.
    const std::vector<Case> cases = {
        {"Settings_SteeringSensitivity",
         [&] { store().SetFloat("Settings_SteeringSensitivity", 9); },
         [] { return PlayerSettings::Text(Setting::SteeringSensitivity); }, "2x"},
        {"Settings_SteeringSensitivity",
         [&] { store().SetString("Settings_SteeringSensitivity", "fast"); },
         [] { return PlayerSettings::Text(Setting::SteeringSensitivity); }, "1x"},
        {"Settings_Volume", [&] { store().SetInt("Settings_Volume", -40); },
         [] { return PlayerSettings::Text(Setting::Volume); }, "0%"},
        {"Settings_Volume", [&] { store().SetInt("Settings_Volume", 250); },
         [] { return PlayerSettings::Text(Setting::Volume); }, "100%"},
        {"Settings_Haptics", [&] { store().SetInt("Settings_Haptics", 7); },
         [] { return PlayerSettings::Text(Setting::Haptics); }, "On"},
        {"Settings_ReducedMotion", [&] { store().SetFloat("Settings_ReducedMotion", 1); },
         [] { return PlayerSettings::Text(Setting::ReducedMotion); }, "Off"},
        {"Settings_FrameRateCap", [&] { store().SetInt("Settings_FrameRateCap", 75); },
         [] { return PlayerSettings::Text(Setting::FrameRateCap); }, "60 fps"},
        {"Settings_FrameRateCap", [&] { store().SetInt("Settings_FrameRateCap", 1000); },
         [] { return PlayerSettings::Text(Setting::FrameRateCap); }, "120 fps"},
        {"Settings_FrameRateCap", [&] { store().SetInt("Settings_FrameRateCap", INT_MIN + 1); },
         [] { return PlayerSettings::Text(Setting::FrameRateCap); }, "30 fps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + (" -> " + c.expected));
        // Each case needs an empty save, or the damage of the case before would still be there.
        game::DataBank::ClearAllStoresForTests();
        c.damage();
        // The damage went straight into the store, past SaveData, so the settings may still hold
        // values read earlier. A write through SaveData to an unrelated key makes them read again.
        SaveData::SetInt("SomethingElse", 1);  // a write through SaveData: read again
        // Opened after the damage, so that it counts only what the read logs.
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.key));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_TRUE(SaveData::Store().HasKey(c.key)) << "kept, not deleted";

        // Forces another read of the same damaged entry. It must not warn again, or each save
        // during play would repeat the message.
        SaveData::SetInt("SomethingElse", 2);
        (void)c.read();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "told once";
    }
}

TEST_F(PlayerSettingsTest, StepsStayInTheirRangesAndTheTextsShowThem) {
    struct Case {
        Setting setting;
        int direction;
        int times;
        std::string shown;
    };
    // Each case starts from the defaults. Sensitivity moves by 0.25 between 0.5 and 2, so four
    // steps up reach the end and nine must stay there. Volume moves by 10: three steps down from
    // 80 give 50. The caps run 30, 60, 120, no cap. For a switch the direction sets the state and
    // does not flip it: +1 on haptics that are already on leaves them on.
    for (const Case& c :
         {Case{Setting::SteeringSensitivity, +1, 1, "1.25x"},
          Case{Setting::SteeringSensitivity, +1, 9, "2x"},
          Case{Setting::SteeringSensitivity, -1, 1, "0.75x"},
          Case{Setting::SteeringSensitivity, -1, 9, "0.5x"}, Case{Setting::Volume, +1, 1, "90%"},
          Case{Setting::Volume, +1, 5, "100%"}, Case{Setting::Volume, -1, 3, "50%"},
          Case{Setting::Volume, -1, 20, "0%"}, Case{Setting::Haptics, -1, 1, "Off"},
          Case{Setting::Haptics, +1, 1, "On"}, Case{Setting::ReducedMotion, +1, 1, "On"},
          Case{Setting::FrameRateCap, +1, 1, "120 fps"},
          Case{Setting::FrameRateCap, +1, 5, "No cap"},
          Case{Setting::FrameRateCap, -1, 5, "30 fps"}}) {
        game::DataBank::ClearAllStoresForTests();
        for (int i = 0; i < c.times; ++i) PlayerSettings::Step(c.setting, c.direction);
        EXPECT_EQ(PlayerSettings::Text(c.setting), c.shown)
            << static_cast<int>(c.setting) << " x" << c.times << " " << c.direction;
    }
    // A value between steps (set by hand) goes to the next step on the way asked.
    game::DataBank::ClearAllStoresForTests();
    // Between 80 and 90, so a step down lands on 80 and not on 75.
    SaveData::SetInt("Settings_Volume", 85);
    PlayerSettings::Step(Setting::Volume, -1);
    EXPECT_EQ(PlayerSettings::volume(), 80);
    // Between 1 and 1.25, so a step up lands on 1.25 and not on 1.35.
    SaveData::SetFloat("Settings_SteeringSensitivity", 1.1f);
    PlayerSettings::Step(Setting::SteeringSensitivity, +1);
    EXPECT_EQ(PlayerSettings::steeringSensitivity(), 1.25f);
    // Haptics have not been touched since the save was cleared, so the default of on flips to off.
    PlayerSettings::Toggle(Setting::Haptics);
    EXPECT_FALSE(PlayerSettings::haptics());
}

TEST_F(PlayerSettingsTest, ApplyHandsHapticsAndTheFrameRateCapToTheEngine) {
    PlayerSettings::SetHaptics(false);
    PlayerSettings::SetFrameRateCap(0);
    // Without an applier in the scene, it is this call that hands the saved values to the engine.
    PlayerSettings::Apply();
    EXPECT_FALSE(engine::Haptics::enabled());
    // The saved 0 is translated on the way: the engine takes -1 for no limit.
    EXPECT_EQ(engine::Time::targetFrameRate(), -1) << "uncapped";
    PlayerSettings::SetFrameRateCap(30);
    PlayerSettings::Apply();
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
}

TEST_F(PlayerSettingsTest, TheApplierPutsTheSettingsInForceAtStartAfterTheFrameRateTheSceneSet) {
    PlayerSettings::SetFrameRateCap(120);
    PlayerSettings::SetHaptics(false);
    Create("Managers").AddComponent<game::PlayerSettingsApplier>();
    engine::Time::SetTargetFrameRate(60);  // what the level loader sets at its creation
    game::HapticHandler& haptics = game::HapticHandler::Instance();
    // The applier acts on this first step, not at its creation, so its 120 replaces the 60 set
    // after it was created.
    Step();
    EXPECT_EQ(engine::Time::targetFrameRate(), 120);
    Step(30);
    haptics.Medium();
    EXPECT_TRUE(engine::Haptics::Recorded().empty()) << "haptics off: no pulse";

    // No call to Apply follows. The applier has to pick up the announced change by itself for the
    // next pulse to get through.
    PlayerSettings::SetHaptics(true);  // from the panel, while the scene runs
    Step(30);
    haptics.Medium();
    // Exactly one pulse, so the one asked for while haptics were off was dropped and not kept for
    // later.
    ASSERT_EQ(engine::Haptics::Recorded().size(), 1u);
    EXPECT_EQ(engine::Haptics::Recorded()[0], engine::HapticPulse::Medium);
}

TEST_F(PlayerSettingsTest, ReducedMotionStartsNoSlowMotionFreezeFrameOrFlash) {
    engine::SceneObject& flashObject = Create("HitFlash");
    auto& group = flashObject.AddComponent<engine::CanvasGroup>();
    auto& flash = flashObject.AddComponent<game::HitFXCanvas>();
    flash.blurIMG = &Create("Blur", &flashObject.transform()).AddComponent<engine::Image>();
    game::MyTimeManager& time = game::MyTimeManager::Instance();
    // Counts slow motions and freeze frames together, since with reduced motion neither may be
    // announced.
    int announced = 0;
    engine::Listening<const game::PresentationEvents::SlowMotion&> slow;
    slow.Listen(game::PresentationEvents::slowMotion(),
                [&](const game::PresentationEvents::SlowMotion&) { ++announced; });
    engine::Listening<const game::PresentationEvents::FreezeFrame&> freeze;
    freeze.Listen(game::PresentationEvents::freezeFrame(),
                  [&](const game::PresentationEvents::FreezeFrame&) { ++announced; });

    PlayerSettings::SetReducedMotion(true);
    // Each effect is tried alone, so none can hide behind another. A refusal has to be complete:
    // normal scale, `slowmo` clear and no announcement.
    for (const auto& effect : std::vector<std::function<void()>>{
             [&] { time.SlowMotionInOut(0.2f, 0.5f, 0.1f, 0.1f); },
             [&] { time.SlowMotionIn(0.2f, 0.1f); }, [&] { time.FreezeFrame(0, 0.2f); }}) {
        effect();
        Step(3);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(time.slowmo);
    }
    flash.TemporaryHit({1, 0, 0, 1}, 0.4f);
    // 0.1 s, well inside the 0.4 s flash, so an alpha of 0 means it never started and not that it
    // is already over.
    Step(6);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(announced, 0);

    // Off again, the same calls do their work.
    PlayerSettings::SetReducedMotion(false);
    // The same call as before with the setting off, which shows that the setting kept the alpha at
    // 0 and not a badly built flash object.
    flash.TemporaryHit({1, 0, 0, 1}, 0.4f);
    Step(3);
    EXPECT_GT(group.alpha(), 0.0f);
    time.FreezeFrame(0, 0.2f);
    // Checked without a step, as a freeze frame sets the scale within the call.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Still counting from the start of the test: this freeze frame is the only effect announced.
    EXPECT_EQ(announced, 1);
}

}  // namespace
