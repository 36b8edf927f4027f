// The screenshot tour's looks at the first level's settings and pause, on a small scene built in
// code and drawn headless: Settings tapped, its panel shot, Back tapped, Play back; the pause the
// game shows on losing focus shot and tapped away, and a game without one just given its focus
// back; a panel or a pause that doesn't behave stops the run. Every picture goes on the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScratchDir.h"
#include "app/JsonLines.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/TestButtons.h"
#include "app/render/ContactSheet.h"
#include "app/render/DefaultFontTest.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SharedGlContext.h"
#include "engine/core/ActionList.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/UIEventSystem.h"
#include "game/DataBankFixture.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/FlowEvents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MakeButton;
using testing_support::MakeCanvas;

// The defaults describe a game that behaves, so a test turns off just the flag it is about:
// `{.pause = false}` keeps a working settings panel and drops the pause.
struct TourPlan {
    bool settingsBack = true;  // the settings panel has a Back button
    bool backToMenu = true;    // Back shows the menu again
    bool pause = true;         // losing focus shows "Paused"
    bool pauseGoes = true;     // a tap on the pause takes it away
};

// The menu (Play, Settings), the settings panel (Back), the race, which a lost focus pauses
// under a full-screen "Paused" until tapped, and a win two seconds into the race.
struct TourLevel : engine::Component {
    TourPlan plan;
    // `raceStarted` holds the frame of the Play tap; -1 means no race yet and keeps the win check
    // in `OnUpdate` off while the menu or settings are up.
    int frame = 0, raceStarted = -1;
    // Latches: once a lost focus sets it, the focus coming back does not clear it, so it can still
    // be read after the run.
    bool focusLost = false;
    engine::Ref<engine::SceneObject> menu, settings, paused;
    engine::Listening<bool> focus;

    // Raises the state event directly. There is no state machine in this scene, so the runner
    // learns of the menu, the race and the win from these calls alone.
    static void Enter(game::States state) {
        game::FlowEvents::stateEntered().Invoke({"flow", game::StatesName(state)});
    }
    void OnCreate() override {
        focus.Listen(engine().focusChanged(), [this](bool focused) {
            focusLost = focusLost || !focused;
            if (!focused && plan.pause) ShowPause();
        });
    }
    // The menu is built on the first update rather than at creation. The win compares for
    // equality, and `frame` grows by one an update, so it is announced once: Play tapped at frame
    // 200 gives the win at frame 320.
    void OnUpdate() override {
        if (++frame == 1) OpenMenu();
        if (raceStarted >= 0 && frame == raceStarted + 120) Enter(game::States::Win);
    }
    void OpenMenu() {
        engine::Transform& canvas = MakeCanvas(engine(), "Menu");
        menu = &canvas.object();
        MakeButton(engine(), canvas, "Play", 0.5f).onClick = [this] {
            menu->SetActive(false);
            raceStarted = frame;
            Enter(game::States::InGame);
        };
        MakeButton(engine(), canvas, "Settings", 0.9f).onClick = [this] {
            // The menu is hidden, not destroyed, so Back can show the same object again with its
            // Play button still wired.
            menu->SetActive(false);
            engine::Transform& panel = MakeCanvas(engine(), "Settings");
            settings = &panel.object();
            // Without Back the canvas still appears but holds no button. The misbehaving case
            // expects the run to report that as no settings panel shown.
            if (plan.settingsBack)
                MakeButton(engine(), panel, "Back", 0.2f).onClick = [this] {
                    settings->SetActive(false);
                    if (plan.backToMenu) menu->SetActive(true);
                };
        };
        // Announced last, when both buttons already exist, so a listener that looks for Play or
        // Settings on hearing of the menu can find them.
        Enter(game::States::Menu);
    }
    // Builds a fresh overlay at each loss of focus. The race's frame count is not stopped by it:
    // `OnUpdate` goes on counting as long as the engine updates this component.
    void ShowPause() {
        engine::Transform& overlay = MakeCanvas(engine(), "Pause");
        paused = &overlay.object();
        MakeButton(engine(), overlay, "Paused", 0.5f).onClick = [this] {
            if (plan.pauseGoes) paused->SetActive(false);
        };
    }
};

class AutoplayTourTest : public testing_support::DataBankTest {
protected:
    // Rendering is checked before the base fixture is set up. A skip therefore leaves the base
    // untouched, and `error` carries the text of whichever step failed, the renderer or the font.
    void SetUp() override {
        std::string error;
        renderer_ = testing_support::SharedSceneRenderer(&error);
        // The contact sheet's font.
        font_ = renderer_ ? testing_support::SharedDefaultFont(&error) : nullptr;
        if (!font_) GTEST_SKIP() << "no headless rendering: " << error;
        DataBankTest::SetUp();
        engine::Screen::SetSize(270, 480);
        engine.AddSystem<engine::UIEventSystem>(engine, engine::Input::Simulate());
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp skipped. A null font means the base SetUp did
        // not run, so its TearDown must not either.
        if (!font_) return;
        DataBankTest::TearDown();
    }

    // What a run left behind, copied out as plain values because the runner, its log and the sheet
    // are gone when `Tour` returns.
    struct Toured {
        std::vector<nlohmann::json> lines;
        std::vector<std::string> shots;  // the moments pictured, in order
        int sheetPictures = 0;
        bool focusLost = false, fingerDown = false, focused = false;
        std::string error;
    };
    // Plays one run over a `TourLevel` with this plan, then gathers its state, its log and the
    // names of its pictures. A run that stops with an error still returns a filled result.
    Toured Tour(const TourPlan& plan) {
        // The plan is captured by value because the engine keeps the builder and calls it when the
        // scene loads, which may be more than once.
        engine.SetBuildList({{"level", [plan](engine::Engine& e) {
                                  e.CreateObject("Level").AddComponent<TourLevel>().plan = plan;
                              }}});
        std::FILE* out = std::tmpfile();
        Toured toured;
        {
            // The block ends the log's writer before the file is read and closed. Within it the
            // runner is declared last and so destroyed first, ahead of the events, target and
            // sheet it was given.
            app::AutoplayEvents events(out, app::AutoplayEvents::Format::Json);
            app::AutoplaySettings settings;
            settings.levelSeconds = 10;
            settings.screenshotDir = dir_.path().string();
            app::RenderTarget target(270, 480);
            app::ContactSheet sheet(*font_);
            app::Autoplay run(engine, events, settings, renderer_, &target);
            run.CollectPictures(&sheet);
            // The runner reports a panel or pause that misbehaves by throwing. Keeping the text
            // lets the code below read the state on both paths, and an empty string means the run
            // finished.
            try {
                run.Run();
            } catch (const std::runtime_error& e) {
                toured.error = e.what();
            }
            toured.sheetPictures = sheet.count();
            toured.fingerDown = run.bot().down();
            toured.focused = engine.focused();
            if (const auto* level = engine.FindObjectOfType<TourLevel>())
                toured.focusLost = level->focusLost;
        }
        toured.lines = testing_support::JsonLines(out);
        std::fclose(out);
        for (const auto& e : toured.lines)
            if (e["event"] == "screenshot") {
                // The file name is a level prefix, a dash and the moment: "level01-settings.png"
                // has the stem "level01-settings", the dash is at 7, and the text from 8 is
                // "settings". With no dash, npos + 1 wraps to 0 and the whole stem is kept.
                const std::string name = fs::path(e["file"].get<std::string>()).stem().string();
                toured.shots.push_back(name.substr(name.find('-') + 1));
            }
        return toured;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    static std::vector<std::string> Presses(const Toured& t) {
        std::vector<std::string> presses;
        for (const auto& e : t.lines)
            if (e["event"] == "press") presses.push_back(e["button"]);
        return presses;
    }

    app::SceneRenderer* renderer_ = nullptr;
    const app::FontAtlas* font_ = nullptr;
    testing_support::ScratchDir dir_{"pupline_tour"};
};

TEST_F(AutoplayTourTest, LooksAtTheSettingsAndThePauseOfTheFirstLevel) {
    const Toured t = Tour({});
    ASSERT_EQ(t.error, "");
    // The tap that clears the pause is not among the logged presses, which is why three are
    // expected although the overlay was tapped too.
    EXPECT_EQ(Presses(t), (std::vector<std::string>{"Settings", "Back", "Play"}));
    EXPECT_TRUE(Has(t.shots, "settings"));
    EXPECT_TRUE(Has(t.shots, "paused"));
    EXPECT_TRUE(t.focusLost);
    EXPECT_TRUE(t.focused) << "the focus came back";
    for (const std::string& shot : t.shots)
        EXPECT_TRUE(fs::exists(dir_.path() / ("level01-" + shot + ".png"))) << shot;
    // Compares the sheet with the log: a picture reported but not collected, or collected without
    // a line, makes the counts differ.
    EXPECT_EQ(t.sheetPictures, static_cast<int>(t.shots.size()));
    // The pause was tapped away: the rest of the race went on to the win.
    const auto ends = std::count_if(t.lines.begin(), t.lines.end(), [](const nlohmann::json& e) {
        return e["event"] == "level_end" && e["reason"] == "win";
    });
    EXPECT_EQ(ends, 1);
}

TEST_F(AutoplayTourTest, AGameWithoutAPauseJustGetsItsFocusBack) {
    const Toured t = Tour({.pause = false});
    ASSERT_EQ(t.error, "");
    EXPECT_TRUE(t.focusLost);
    EXPECT_TRUE(t.focused);
    EXPECT_FALSE(Has(t.shots, "paused"));
    EXPECT_TRUE(Has(t.shots, "settings"));
}

// Each case breaks one behaviour and leaves the others at their defaults, so the run has to get as
// far as that step before it stops.
TEST_F(AutoplayTourTest, ASettingsPanelOrPauseThatMisbehavesStopsTheRun) {
    struct Case {
        TourPlan plan;
        const char* error;
    };
    const Case cases[] = {
        {{.settingsBack = false}, "tapping Settings in level 1's menu showed no settings panel"},
        {{.backToMenu = false},
         "pressing Back in level 1's settings did not bring the menu's Play"},
        {{.pauseGoes = false}, "tapping the Paused overlay in level 1 did not resume the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Toured t = Tour(c.plan);
        // A substring match, so the message may say more. A run that did not stop leaves an empty
        // error, in which nothing is found, and the case fails.
        EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
    }
}

}  // namespace
