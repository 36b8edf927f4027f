// What the bot does in the menu before Play, on small scenes built in code: after a kept
// collectible it visits the shelter (Shelter, the shelter filled and its unlocks played, Back,
// Play again), a menu without the shelter is passed straight through, and a shelter that does not
// show or a Back that does not lead back stops the run; and the upgrade it buys first.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "app/JsonLines.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/TestButtons.h"
#include "app/bot/UpgradeOffers.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UIEventSystem.h"
#include "game/ending/EndingEvents.h"
#include "game/framework/SaveData.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/FlowEvents.h"

namespace {

using testing_support::MakeButton;
using testing_support::MakeCanvas;

// How the stand-in game's shelter behaves.
struct ShelterPlan {
    bool button = true;      // the menu has a Shelter button
    bool shows = true;       // tapping it fills and shows the shelter
    int unlocking = 1;       // the places the fill says play an unlock animation
    int unlocks = 1;         // the unlock animations that do end
    bool backToMenu = true;  // Back shows the menu again
};

// A level as the game runs it, in short: the menu with Play (and Shelter), the shelter with
// Back, the race, and the sell-or-keep screen, whose answer wins the level and reloads the scene.
struct MenuLevel : engine::Component {
    ShelterPlan plan;
    int frame = 0;
    int shelterOpened = -1, raceStarted = -1, reloadAt = -1;
    engine::Ref<engine::SceneObject> menu, shelter;

    static void Enter(game::States state) {
        game::FlowEvents::stateEntered().Invoke({"flow", game::StatesName(state)});
    }
    void OnUpdate() override {
        ++frame;
        if (frame == 1) OpenMenu();
        if (shelterOpened >= 0) ShelterFrame(frame - shelterOpened);
        if (raceStarted >= 0 && frame == raceStarted + 10) OpenEnding();
        if (frame == reloadAt) engine().LoadScene(0);
    }
    void OpenMenu() {
        engine::Transform& canvas = MakeCanvas(engine(), "Menu");
        menu = &canvas.object();
        MakeButton(engine(), canvas, "Play", 0.5f).onClick = [this] {
            menu->SetActive(false);
            raceStarted = frame;
            Enter(game::States::InGame);
        };
        if (plan.button)
            MakeButton(engine(), canvas, "Shelter", 0.3f).onClick = [this] {
                menu->SetActive(false);
                shelterOpened = frame;
            };
        Enter(game::States::Menu);
    }
    // The shelter fills a few frames after it opens, and its unlocks end ten frames apart.
    void ShelterFrame(int since) {
        if (!plan.shows) return;
        if (since == 3) {
            const int owned = 2;
            game::EndingEvents::shelterFilled().Invoke(
                {.places = 6, .assigned = owned, .owned = owned, .unlocking = plan.unlocking});
            engine::Transform& canvas = MakeCanvas(engine(), "Shelter");
            shelter = &canvas.object();
            MakeButton(engine(), canvas, "Back", 0.1f).onClick = [this] {
                shelter->SetActive(false);
                shelterOpened = -1;
                if (plan.backToMenu) menu->SetActive(true);
            };
        }
        for (int i = 0; i < plan.unlocks; ++i)
            if (since == 3 + 10 * (i + 1))
                game::EndingEvents::shelterUnlocked().Invoke({"Dog", "skin_dog_1"});
    }
    void OpenEnding() {
        game::EndingEvents::collectibleDrawn().Invoke({"Dog", "skin_dog_1", 0, 10});
        Enter(game::States::Ending);
        engine::Transform& canvas = MakeCanvas(engine(), "SellKeep");
        const auto answer = [this] {
            Enter(game::States::Win);
            reloadAt = frame + 2;
        };
        MakeButton(engine(), canvas, "Keep", 0.4f).onClick = answer;
        MakeButton(engine(), canvas, "Sell", 0.25f).onClick = answer;
    }
};

class MenuVisitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine.AddSystem<engine::UIEventSystem>(engine, engine::Input::Simulate());
        game::SaveData::SetStore(store_.get());
    }
    void TearDown() override {
        EngineTest::TearDown();
        game::SaveData::SetStore(nullptr);
    }

    struct Played {
        std::vector<nlohmann::json> lines;
        app::AutoplaySummary summary;
        std::string error;  // what the run threw
    };
    // Two levels of the stand-in game.
    Played Play(const ShelterPlan& plan, app::SellKeepChoice choice) {
        engine.SetBuildList({{"level", [plan](engine::Engine& e) {
                                  e.CreateObject("Level").AddComponent<MenuLevel>().plan = plan;
                              }}});
        std::FILE* out = std::tmpfile();
        Played played;
        {
            app::AutoplayEvents events(out, app::AutoplayEvents::Format::Json);
            app::AutoplaySettings settings;
            settings.levels = 2;
            settings.levelSeconds = 20;
            settings.choice = choice;
            app::Autoplay run(engine, events, settings);
            try {
                played.summary = run.Run();
            } catch (const std::runtime_error& e) {
                played.error = e.what();
            }
        }
        played.lines = testing_support::JsonLines(out);
        std::fclose(out);
        engine.Shutdown();
        return played;
    }
    static std::vector<std::string> Presses(const Played& played) {
        std::vector<std::string> presses;
        for (const nlohmann::json& line : played.lines)
            if (line["event"] == "press")
                presses.push_back(line["level"].dump() + " " + line["button"].get<std::string>());
        return presses;
    }
    static std::optional<nlohmann::json> First(const Played& played, const std::string& kind,
                                               const std::string& button = "") {
        for (const nlohmann::json& line : played.lines)
            if (line["event"] == kind && (button.empty() || line["button"] == button)) return line;
        return std::nullopt;
    }

    std::unique_ptr<engine::KeyValueStore> store_ = engine::MakeMemoryStore();
};

TEST_F(MenuVisitTest, AKeptCollectibleTakesTheBotToTheShelterBeforeTheNextPlay) {
    struct Case {
        const char* name;
        ShelterPlan plan;
        app::SellKeepChoice choice;
        std::vector<std::string> presses;
        int visits;
    };
    using app::SellKeepChoice;
    const std::vector<std::string> visited = {"1 Play", "1 Keep", "2 Shelter",
                                              "2 Back", "2 Play", "2 Keep"};
    const std::vector<std::string> passed = {"1 Play", "1 Keep", "2 Play", "2 Keep"};
    const Case cases[] = {
        {"kept", {}, SellKeepChoice::Keep, visited, 1},
        {"no shelter in the menu", {.button = false}, SellKeepChoice::Keep, passed, 0},
        {"sold", {}, SellKeepChoice::Sell, {"1 Play", "1 Sell", "2 Play", "2 Sell"}, 0},
        {"nothing to unlock", {.unlocking = 0, .unlocks = 0}, SellKeepChoice::Keep, visited, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = Play(c.plan, c.choice);
        ASSERT_EQ(played.error, "");
        EXPECT_EQ(Presses(played), c.presses);
        EXPECT_EQ(played.summary.shelterVisits, c.visits);
        EXPECT_EQ(played.summary.levels, 2);
        if (c.visits == 0) continue;
        // Back comes after the shelter filled and its unlocks ended.
        const auto filled = First(played, "shelter");
        const auto back = First(played, "press", "Back");
        ASSERT_TRUE(filled && back);
        EXPECT_EQ((*filled)["level"], 2);
        EXPECT_EQ((*filled)["owned"], 2);
        const int waited = (*back)["frame"].get<int>() - (*filled)["frame"].get<int>();
        if (c.plan.unlocks > 0) {
            const auto unlocked = First(played, "shelter_unlocked");
            ASSERT_TRUE(unlocked);
            EXPECT_LE((*unlocked)["frame"].get<int>(), (*back)["frame"].get<int>());
            EXPECT_GE(waited, 10) << "pressed Back before the unlock ended";
        }
        EXPECT_LT(waited, 30) << "waited longer than the unlocks took";
    }
}

// An unlock animation that never ends is waited for three seconds, then the visit goes on.
TEST_F(MenuVisitTest, TheBotWaitsForUnlockAnimationsThreeSecondsAtMost) {
    const Played played = Play({.unlocking = 2, .unlocks = 1}, app::SellKeepChoice::Keep);
    ASSERT_EQ(played.error, "");
    const auto filled = First(played, "shelter");
    const auto back = First(played, "press", "Back");
    ASSERT_TRUE(filled && back);
    const int waited = (*back)["frame"].get<int>() - (*filled)["frame"].get<int>();
    EXPECT_GE(waited, 180);
    EXPECT_LT(waited, 190);
    EXPECT_EQ(played.summary.shelterVisits, 1);
}

TEST_F(MenuVisitTest, AShelterThatDoesNotShowOrLeadBackStopsTheRun) {
    struct Case {
        ShelterPlan plan;
        const char* error;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {{.shows = false},
         "tapping Shelter in level 2's menu showed no shelter within a second",
         {"1 Play", "1 Keep", "2 Shelter"}},
        {{.backToMenu = false},
         "pressing Back in level 2's shelter did not bring the menu's Play button back",
         {"1 Play", "1 Keep", "2 Shelter", "2 Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Played played = Play(c.plan, app::SellKeepChoice::Keep);
        EXPECT_EQ(played.error, c.error);
        EXPECT_EQ(Presses(played), c.presses);
    }
}

TEST(UpgradeOffers, TheCheapestComesFirstAndTiesGoToTheFirstFound) {
    const auto offer = [](const char* key, float price) {
        return app::UpgradeOffer{key, key, price, {}};
    };
    struct Case {
        std::vector<app::UpgradeOffer> offers;
        const char* chosen;  // nullptr: none
    };
    const Case cases[] = {
        {{}, nullptr},
        {{offer("a", 100)}, "a"},
        {{offer("a", 300), offer("b", 120), offer("c", 200)}, "b"},
        {{offer("a", 150), offer("b", 90), offer("c", 90)}, "b"},
        {{offer("a", 0), offer("b", 0)}, "a"},
    };
    for (const Case& c : cases) {
        const std::optional<app::UpgradeOffer> chosen = app::CheapestUpgrade(c.offers);
        ASSERT_EQ(chosen.has_value(), c.chosen != nullptr);
        if (chosen) {
            EXPECT_EQ(chosen->key, c.chosen);
        }
    }
}

}  // namespace
