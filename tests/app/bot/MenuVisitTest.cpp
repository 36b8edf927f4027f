// What the bot does in the menu before Play, on small scenes built in code: after a kept
// collectible it visits the shelter (Shelter, the shelter filled and its unlocks played, Back,
// Play again), a menu without the shelter is passed straight through, and a shelter that does not
// show or a Back that does not lead back stops the run; then it buys upgrades through the game's
// own upgrade buttons, cheapest first, while it can afford any.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/JsonLines.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/TestButtons.h"
#include "app/bot/UpgradeOffers.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"
#include "game/DataBankFixture.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeData.h"
#include "game/ending/EndingEvents.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/framework/TextDataLink.h"
#include "game/levels/ChapterData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelsBank.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/FlowEvents.h"

namespace {

using testing_support::MakeButton;
using testing_support::MakeCanvas;

// One of the menu's upgrades, shown by a real game::UpgradeButton.
struct UpgradePlan {
    const char* key = "";  // its store key base and title
    // price = baseCost + costPerLevel * level²
    float baseCost = 100, costPerLevel = 0;
    int minLevelForDisplay = 0;  // the button shows from this level number on
    bool wired = true;           // a tap on the button reaches its ToggleBuy
};

// How the stand-in game's menu and shelter behave.
struct MenuPlan {
    bool button = true;      // the menu has a Shelter button
    bool shows = true;       // tapping it fills and shows the shelter
    int unlocking = 1;       // the places the fill says play an unlock animation
    int unlocks = 1;         // the unlock animations that do end
    bool back = true;        // the shelter has a Back button
    bool backToMenu = true;  // Back shows the menu again
    std::vector<UpgradePlan> upgrades{};
    int money = 0;  // saved before the run
};

// A level as the game runs it, in short: the menu with Play (and Shelter), the shelter with
// Back, the race, and the sell-or-keep screen, whose answer wins the level and reloads the scene.
struct MenuLevel : engine::Component {
    MenuPlan plan;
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
            if (plan.back)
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

// The data the game's upgrade buttons stand on, kept by the test's assets across scene loads.
struct UpgradeAssets {
    game::MoneyData* money = nullptr;
    game::IntScriptableData* levelID = nullptr;
    game::LevelsBank* levels = nullptr;
    std::vector<game::UpgradeData*> upgrades;  // in the plan's order
};

// The money and level managers, then an upgrade button per plan on a canvas of its own, built as
// the game scene has them: the component on a root, the shown button below it.
void BuildUpgrades(engine::Engine& e, const MenuPlan& plan, const UpgradeAssets& assets) {
    if (plan.upgrades.empty()) return;
    engine::Engine::CreationScope scope(e);
    engine::SceneObject& managers = e.CreateObject("Managers");
    managers.AddComponent<game::MoneyManager>().moneyData = assets.money;
    auto& loader = managers.AddComponent<game::LevelLoader>();
    loader.levelsBank = assets.levels;
    loader.levelID = assets.levelID;
    engine::Transform& canvas = MakeCanvas(e, "Upgrades");
    const auto part = [&e](const char* name, engine::Transform& parent) -> engine::SceneObject& {
        engine::SceneObject& o = e.CreateObject(name, &parent);
        o.AddComponent<engine::RectTransform>().SetAnchors({0.4f, 0.4f}, {0.6f, 0.6f});
        return o;
    };
    for (size_t i = 0; i < plan.upgrades.size(); ++i) {
        const UpgradePlan& u = plan.upgrades[i];
        engine::SceneObject& root = e.CreateObject(u.key, &canvas);
        auto& rootRect = root.AddComponent<engine::RectTransform>();
        rootRect.SetAnchors({0, 0}, {1, 1});
        rootRect.SetSizeDelta({0, 0});
        auto& shown = MakeButton(e, root.transform(), u.key, 0.65f + 0.1f * static_cast<float>(i));
        engine::SceneObject& price = part("Price", shown.transform());
        auto& button = root.AddComponent<game::UpgradeButton>();
        button.minLevelForDisplay = u.minLevelForDisplay;
        button.myUpgradeData = assets.upgrades[i];
        button.visualButtonsList = {shown.object().GetComponent<engine::Image>()};
        button.buttonObject = &shown.object();
        button.upgrade_textTitleRef =
            shown.transform().Find("Label")->object().GetComponent<engine::TextLabel>();
        button.upgrade_textLevelRef =
            &part("Level", shown.transform()).AddComponent<engine::TextLabel>();
        button.upgrade_ImageIcon = &part("Icon", shown.transform()).AddComponent<engine::Image>();
        price.AddComponent<engine::TextLabel>();
        button.textDataLink_MoneyCost = &price.AddComponent<game::TextDataLink>();
        if (u.wired) shown.onClick = [&button] { button.ToggleBuy(); };
    }
}

class MenuVisitTest : public testing_support::DataBankTest {
protected:
    void SetUp() override {
        DataBankTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine.AddSystem<engine::UIEventSystem>(engine, engine::Input::Simulate());
        assets_.money = &MakeAsset<game::MoneyData>("MoneyData");
        assets_.levelID = &MakeAsset<game::IntScriptableData>("LevelID");
        auto& chapter = MakeAsset<game::ChapterData>("Chapter", [&](game::ChapterData& c) {
            c.subLevels.emplace_back(&MakeAsset<game::LevelData>("L1"));
        });
        assets_.levels = &MakeAsset<game::LevelsBank>(
            "Levels", [&](game::LevelsBank& b) { b.chapters.emplace_back(&chapter); });
    }
    void TearDown() override {
        DataBankTest::TearDown();
        game::SaveData::SetStore(nullptr);
    }

    // The plan's upgrades as assets, made the first time a key is asked for, their prices set
    // anew each time.
    void MakeUpgrades(const MenuPlan& plan) {
        assets_.upgrades.clear();
        for (const UpgradePlan& u : plan.upgrades) {
            const std::string key = u.key;
            game::UpgradeData* upgrade = nullptr;
            for (game::UpgradeData* made : made_)
                if (made->upgrade_NAME_STOREKEY == key) upgrade = made;
            if (!upgrade) {
                auto& value = MakeAsset<game::FloatScriptableData>(key + "Value");
                auto& price = MakeAsset<game::FloatScriptableData>(key + "Cost");
                upgrade = &MakeAsset<game::UpgradeData>(key, [&](game::UpgradeData& d) {
                    d.upgrade_visualName = key;
                    d.upgrade_NAME_STOREKEY = key;
                    d.upgradeValueFloatData = &value;
                    d.upgradeMoneyCostFloatData = &price;
                });
                made_.push_back(upgrade);
            }
            upgrade->baseMoneyCost = u.baseCost;
            upgrade->increaseMoneyCostPerLevel = u.costPerLevel;
            assets_.upgrades.push_back(upgrade);
        }
    }

    struct Played {
        std::vector<nlohmann::json> lines;
        app::AutoplaySummary summary;
        std::vector<app::AutoplaySummary> byLevel;  // Drive::ByLevel: as each level ended
        std::string error;                          // what the run threw
    };
    // How Play drives the run: Run(), or a level at a time with the summary read as each ends.
    enum class Drive { Run, ByLevel };

    // Two levels of the stand-in game, on a fresh save holding the plan's money.
    Played Play(const MenuPlan& plan, app::SellKeepChoice choice, bool buyUpgrades = true,
                Drive drive = Drive::Run) {
        store_ = engine::MakeMemoryStore();
        game::SaveData::SetStore(store_.get());
        store_->SetInt(game::MoneyManager::kMoneyKey, plan.money);
        MakeUpgrades(plan);
        engine.SetBuildList({{"level", [plan, assets = assets_](engine::Engine& e) {
                                  BuildUpgrades(e, plan, assets);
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
            settings.buyUpgrades = buyUpgrades;
            app::Autoplay run(engine, events, settings);
            try {
                if (drive == Drive::Run) {
                    played.summary = run.Run();
                } else {
                    for (int level = 0; level < settings.levels; ++level) {
                        run.StartLevel();
                        while (run.LevelPlaying()) run.PlayFrame();
                        run.FinishLevel();
                        played.byLevel.push_back(run.summary());
                    }
                }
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

    // The upgrade presses: key and price.
    static std::vector<std::string> UpgradePresses(const Played& played) {
        std::vector<std::string> presses;
        for (const nlohmann::json& line : played.lines)
            if (line["event"] == "press" && line.contains("key"))
                presses.push_back(line["key"].get<std::string>() + " " + line["price"].dump());
        return presses;
    }

    std::unique_ptr<engine::KeyValueStore> store_;
    UpgradeAssets assets_;
    std::vector<game::UpgradeData*> made_;
};

TEST_F(MenuVisitTest, AKeptCollectibleTakesTheBotToTheShelterBeforeTheNextPlay) {
    struct Case {
        const char* name;
        MenuPlan plan;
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
        MenuPlan plan;
        const char* error;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {{.shows = false},
         "tapping Shelter in level 2's menu showed no shelter within a second",
         {"1 Play", "1 Keep", "2 Shelter"}},
        {{.back = false},
         "level 2's shelter shows no Back button",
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

// The bot buys through the game's own buttons: the cheapest affordable one, again and again, until
// nothing shown is affordable; buttons hidden, locked or free are never tapped. What was bought
// stays bought: the second level's menu, on the same save, offers nothing more.
TEST_F(MenuVisitTest, TheBotBuysTheCheapestAffordableUpgradeUntilNoneIs) {
    struct Case {
        const char* name;
        MenuPlan plan;
        bool buy;
        std::vector<std::string> presses;  // key, price
        int64_t spent;
    };
    const Case cases[] = {
        // A: 100, 200, 500...; B: 150, 250, 550...
        {"cheapest first",
         {.upgrades = {{"A", 100, 100}, {"B", 150.9f, 100}}, .money = 600},
         true,
         {"A 100", "B 150", "A 200"},
         450},
        {"hidden, locked and free left out",
         {.upgrades = {{"Hidden", 10, 0, 5}, {"Locked", 10000}, {"Free", 0}, {"Cheap", 50, 1000}},
          .money = 100},
         true,
         {"Cheap 50"},
         50},
        {"not buying", {.upgrades = {{"A", 100, 100}}, .money = 600}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = Play(c.plan, app::SellKeepChoice::Sell, c.buy);
        ASSERT_EQ(played.error, "");
        EXPECT_EQ(UpgradePresses(played), c.presses);
        EXPECT_EQ(played.summary.purchases, static_cast<int>(c.presses.size()));
        EXPECT_EQ(played.summary.moneySpent, c.spent);
        EXPECT_EQ(store_->GetInt(game::MoneyManager::kMoneyKey, -1), c.plan.money - c.spent);
        // Each press before that level's Play.
        for (const nlohmann::json& line : played.lines)
            if (line["event"] == "press" && line.contains("key")) {
                EXPECT_EQ(line["level"], 1);
            }
        EXPECT_EQ(Presses(played).back(), "2 Sell") << "the run went on";
    }
}

TEST_F(MenuVisitTest, AnUpgradeThatDoesNotSellOrNeverStopsSellingStopsTheRun) {
    struct Case {
        MenuPlan plan;
        const char* error;
        int purchases;
    };
    const Case cases[] = {
        // The button's press is not wired to its purchase.
        {{.upgrades = {{.key = "Dead", .wired = false}}, .money = 600},
         "tapping the upgrade Dead in level 1's menu bought nothing within half a second",
         0},
        // A price that does not grow with the level.
        {{.upgrades = {{"Flat", 1}}, .money = 1000}, "level 1's menu kept selling upgrades", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Played played = Play(c.plan, app::SellKeepChoice::Sell);
        EXPECT_EQ(played.error, c.error);
        int purchases = 0;
        for (const nlohmann::json& line : played.lines)
            purchases += line["event"] == "purchase" ? 1 : 0;
        EXPECT_EQ(purchases, c.purchases);
        EXPECT_FALSE(First(played, "press", "Play")) << "Play never pressed";
    }
}

// Stepped a level at a time, the summary counts each level's purchases and shelter visits as the
// level finishes, not only once a whole Run() returns.
TEST_F(MenuVisitTest, TheSummaryIsUpToDateAsEachLevelFinishes) {
    const Played played = Play({.upgrades = {{"A", 100, 100}}, .money = 250},
                               app::SellKeepChoice::Keep, true, Drive::ByLevel);
    ASSERT_EQ(played.error, "");
    ASSERT_EQ(played.byLevel.size(), 2u);
    EXPECT_EQ(played.byLevel[0].levels, 1);
    EXPECT_EQ(played.byLevel[0].purchases, 1);
    EXPECT_EQ(played.byLevel[0].moneySpent, 100);
    EXPECT_EQ(played.byLevel[0].shelterVisits, 0);
    EXPECT_EQ(played.byLevel[1].levels, 2);
    EXPECT_EQ(played.byLevel[1].purchases, 1) << "A's 200 is more than the 150 left";
    EXPECT_EQ(played.byLevel[1].shelterVisits, 1);
}

TEST(UpgradeOffers, TheCheapestComesFirstAndTiesGoToTheFirstFound) {
    const auto offer = [](const char* key, int price) {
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
