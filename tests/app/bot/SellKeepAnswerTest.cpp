// The bot's answer on the sell-or-keep screen, and the test adverts it closes, on small scenes
// built in code.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "app/JsonLines.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/SellKeepAnswer.h"
#include "app/bot/TestButtons.h"
#include "app/kit/TestPublisherKit.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"
#include "game/ending/EndingEvents.h"
#include "game/ending/SkinData.h"
#include "game/framework/SaveData.h"
#include "game/levels/StateTransitionManager.h"
#include "game/levels/state_machine/FlowEvents.h"

namespace {

using app::SellKeepChoice;

using testing_support::Clicked;
using testing_support::MakeButton;
using testing_support::MakeCanvas;

// Drives the bot's sell-or-keep answer twice over: first the choice of button on a hand-built
// canvas, then whole Autoplay runs on a scripted level. The fixture owns an in-memory store that
// SaveData reaches through a raw pointer, so the two have to be set and cleared together.
// ShortLevel reaches the publisher kit through g_kit, which a test sets before the run and clears
// afterwards. What a run did is read from its events, either as counts or as JSON lines, and
// compared with the save flags the button clicks wrote.
class SellKeepTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine.AddSystem<engine::UIEventSystem>(engine, engine::Input::Simulate());
        game::SaveData::SetStore(store_.get());
    }
    // The base teardown runs while the store is still set. The pointer is cleared after it, before
    // store_ is destroyed with the fixture, so SaveData is never left pointing at a freed store.
    void TearDown() override {
        EngineTest::TearDown();
        game::SaveData::SetStore(nullptr);
    }
    std::unique_ptr<engine::KeyValueStore> store_ = engine::MakeMemoryStore();
};

// One scene serves all the cases. Auto keeps a new collectible and sells an owned one, while Keep
// and Sell hold whatever the ownership.
TEST_F(SellKeepTest, TheBotPressesTheButtonItsChoiceTakes) {
    struct Case {
        SellKeepChoice choice;
        bool owned;  // Owned shows in place of Keep
        const char* pressed;
        // The answer is not always the label: pressing Owned counts as "keep".
        const char* answer;
    };
    const Case cases[] = {
        {SellKeepChoice::Auto, false, "Keep", "keep"},
        {SellKeepChoice::Auto, true, "Sell", "sell"},
        {SellKeepChoice::Keep, false, "Keep", "keep"},
        {SellKeepChoice::Keep, true, "Owned", "keep"},
        {SellKeepChoice::Sell, false, "Sell", "sell"},
        {SellKeepChoice::Sell, true, "Sell", "sell"},
    };
    engine::Transform& canvas = MakeCanvas(engine);
    // Keep and Owned share one height, so the pressed button's name, not its point, is what tells
    // them apart.
    MakeButton(engine, canvas, "Keep", 0.4f);
    MakeButton(engine, canvas, "Owned", 0.4f);
    MakeButton(engine, canvas, "Sell", 0.25f);
    Step();
    // Both are looked up once, before either is hidden, and are switched through these pointers
    // from then on.
    engine::SceneObject* keep = engine.Find("Canvas/KeepButton");
    engine::SceneObject* owned = engine.Find("Canvas/OwnedButton");
    ASSERT_TRUE(keep && owned);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(app::SellKeepChoiceName(c.choice)) + (c.owned ? " owned" : ""));
        keep->SetActive(!c.owned);
        owned->SetActive(c.owned);
        // Searched again after each switch, because a hidden button must come back as an empty
        // optional.
        const app::SellKeepButtons buttons = app::FindSellKeepButtons(engine);
        EXPECT_EQ(bool(buttons.keep), !c.owned);
        EXPECT_EQ(bool(buttons.owned), c.owned);
        ASSERT_TRUE(buttons.sell);
        const std::optional<app::SellKeepPress> press = ChooseSellKeepPress(c.choice, buttons);
        ASSERT_TRUE(press);
        EXPECT_EQ(press->button, c.pressed);
        EXPECT_EQ(press->answer, c.answer);
        // Building a std::string makes this compare text rather than pointers. For Keep on an
        // owned collectible the label is "Owned", so the first test fails and the point comes from
        // buttons.owned.
        const engine::Vector2 at = c.pressed == std::string("Sell") ? *buttons.sell
                                   : c.owned                        ? *buttons.owned
                                                                    : *buttons.keep;
        EXPECT_EQ(press->point.x, at.x);
        EXPECT_EQ(press->point.y, at.y);
    }
    // The button the choice takes has not popped in yet: nothing to press.
    engine.Find("Canvas/SellButton")->SetActive(false);
    // Only Owned is left showing. Auto wants Sell for an owned collectible and finds none, as does
    // Sell, while Keep can still press Owned.
    owned->SetActive(true);
    keep->SetActive(false);
    EXPECT_FALSE(ChooseSellKeepPress(SellKeepChoice::Auto, app::FindSellKeepButtons(engine)));
    EXPECT_FALSE(ChooseSellKeepPress(SellKeepChoice::Sell, app::FindSellKeepButtons(engine)));
    EXPECT_TRUE(ChooseSellKeepPress(SellKeepChoice::Keep, app::FindSellKeepButtons(engine)));
    EXPECT_EQ(app::ParseSellKeepChoice("sell"), SellKeepChoice::Sell);
    EXPECT_FALSE(app::ParseSellKeepChoice("Sell"));
}

// A level as the game runs it, in short: in game from its fifth frame, an advert on the tenth,
// the ending on the twentieth with the sell-or-keep screen, whose buttons store what the game's
// do and end the level.
constexpr const char* kKey = "skin_dog_7";
// The engine creates ShortLevel without handing it a kit, so the level finds it here. It is
// dereferenced unchecked on frame 10, so it must be set before a run, and it points at a test's
// local, so it is reset before that local goes.
app::TestPublisherKit* g_kit = nullptr;
struct ShortLevel : engine::Component {
    bool owned = false;
    // Buttons whose clicks the game never hears.
    bool deaf = false;
    int frame = 0;
    static void Enter(game::States state) {
        game::FlowEvents::stateEntered().Invoke({"flow", game::StatesName(state)});
    }
    // Each step matches one exact frame number, so the advert, the ending and its canvas happen
    // once however long the level goes on updating.
    void OnUpdate() override {
        ++frame;
        if (frame == 5) Enter(game::States::InGame);
        if (frame == 10) g_kit->ShowInterstitial("race", {});
        if (frame != 20) return;
        // The collectible and its save key are announced ahead of the Ending state. The run's
        // answer event is later checked for the same key.
        game::EndingEvents::collectibleDrawn().Invoke({"Dog", kKey, 0, 10});
        Enter(game::States::Ending);
        engine::Transform& canvas = MakeCanvas(engine());
        Clicked& keep = MakeButton(engine(), canvas, owned ? "Owned" : "Keep", 0.4f);
        Clicked& sell = MakeButton(engine(), canvas, "Sell", 0.25f);
        // Clicked ignores a click while onClick is empty, so the buttons can still be pressed but
        // no flag changes and Win is never entered.
        if (deaf) return;
        // The flags are written before Win is announced, so whoever hears of Win reads the
        // finished answer.
        keep.onClick = [] {
            game::SaveData::SetInt(kKey, 1);
            game::SaveData::SetInt(game::SkinData::HasInteractedKeyOf(kKey), 1);
            game::SaveData::SetInt(game::SkinData::JustUnlockedKeyOf(kKey), 1);
            Enter(game::States::Win);
        };
        // Selling leaves the ownership flag as it was: an owned collectible stays owned, and one
        // not owned stays so.
        sell.onClick = [] {
            game::SaveData::SetInt(game::SkinData::HasInteractedKeyOf(kKey), 1);
            Enter(game::States::Win);
        };
    }
};

// Every case gets its own store, kit and event log, so no flag or count carries over to the next.
TEST_F(SellKeepTest, AutoplayClosesTheAdvertAndAnswersWithTheCollectiblesFlags) {
    struct Case {
        SellKeepChoice choice;
        bool owned;
        const char* answer;
        // The flags expected once the button was clicked. In the second row ownedAfter stays true
        // because selling does not clear it, and justUnlockedAfter is false because only Keep sets
        // that flag.
        bool ownedAfter, answeredAfter, justUnlockedAfter;
    };
    const Case cases[] = {
        {SellKeepChoice::Auto, false, "keep", true, true, true},
        {SellKeepChoice::Auto, true, "sell", true, true, false},
        {SellKeepChoice::Sell, false, "sell", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(app::SellKeepChoiceName(c.choice)) + (c.owned ? " owned" : ""));
        // Assigning store_ frees the previous store, so SetStore has to follow before anything
        // reads the save.
        store_ = engine::MakeMemoryStore();
        game::SaveData::SetStore(store_.get());
        if (c.owned) game::SaveData::SetInt(kKey, 1);
        app::TestPublisherKit kit(app::KitSettings{});
        g_kit = &kit;
        int opened = 0, closed = 0;
        auto& kitEvents = game::Pondrel::Instance().Events();
        const auto o = kitEvents.onInterstitialAdOpenedEvent.AddListener([&] { ++opened; });
        const auto x = kitEvents.onInterstitialAdClosedEvent.AddListener([&] { ++closed; });
        // Copied so that the scene builder captures a plain bool by value.
        const bool owned = c.owned;
        engine.SetBuildList({{"level", [owned](engine::Engine& e) {
                                  e.CreateObject("Level").AddComponent<ShortLevel>().owned = owned;
                              }}});
        std::FILE* out = std::tmpfile();
        app::AutoplayEvents events(out, app::AutoplayEvents::Format::Json);
        app::AutoplaySettings settings;
        settings.levelSeconds = 20;
        settings.choice = c.choice;
        {
            // The scope ends the run before its listeners, kit and events are taken apart or
            // inspected.
            app::Autoplay run(engine, events, settings);
            run.WatchKit(&kit);
            EXPECT_EQ(run.Run().levels, 1);
        }
        // The listeners hold references to this case's counters, and the kit's events are shared
        // between cases, so they must go before the counters do.
        kitEvents.onInterstitialAdOpenedEvent.RemoveListener(o);
        kitEvents.onInterstitialAdClosedEvent.RemoveListener(x);
        g_kit = nullptr;
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(kit.advertShowing());
        EXPECT_EQ(events.Count("advert"), 1);
        ASSERT_EQ(events.Count("answer"), 1);
        const std::vector<nlohmann::json> lines = testing_support::JsonLines(out);
        std::fclose(out);
        std::vector<std::string> presses;
        for (const nlohmann::json& line : lines) {
            if (line["event"] == "press") presses.push_back(line["button"]);
            if (line["event"] == "advert") {
                EXPECT_EQ(line["kind"], "interstitial");
                EXPECT_EQ(line["placement"], "race");
            }
            if (line["event"] != "answer") continue;
            EXPECT_EQ(line["choice"], c.answer);
            EXPECT_EQ(line["key"], kKey);
            EXPECT_EQ(line["owned"], c.ownedAfter);
            EXPECT_EQ(line["answered"], c.answeredAfter);
            EXPECT_EQ(line["just_unlocked"], c.justUnlockedAfter);
        }
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[0], "Close");
        // No row keeps an owned collectible, so "keep" can only mean the Keep label here.
        EXPECT_EQ(presses[1], std::string(c.answer) == "keep" ? "Keep" : "Sell");
        engine.Shutdown();
    }
}

// A press the game does not take leaves it in its ending: the run stops there, saying so, rather
// than report an answer that was never given.
TEST_F(SellKeepTest, AnAnswerTheGameDoesNotTakeStopsTheRun) {
    app::TestPublisherKit kit(app::KitSettings{});
    g_kit = &kit;
    engine.SetBuildList({{"level", [](engine::Engine& e) {
                              e.CreateObject("Level").AddComponent<ShortLevel>().deaf = true;
                          }}});
    // Without a file nothing is written, but the events are still counted.
    app::AutoplayEvents events(nullptr);
    app::AutoplaySettings settings;
    settings.levelSeconds = 20;
    settings.choice = SellKeepChoice::Sell;
    {
        app::Autoplay run(engine, events, settings);
        run.WatchKit(&kit);
        try {
            run.Run();
            ADD_FAILURE() << "the run went on";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "pressing Sell did not answer level 1's sell-or-keep screen");
        }
    }
    g_kit = nullptr;
    // The press on Sell is counted although the game ignored it; only the answer is withheld.
    EXPECT_EQ(events.Count("press"), 2) << "Close, then Sell";
    EXPECT_EQ(events.Count("answer"), 0);
}

}  // namespace
