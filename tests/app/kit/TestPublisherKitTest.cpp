// The stand-in publisher kit: its analytics lines, when it has an advert, the test advert on
// screen (opened, closed through a tap on Close, over everything, through scene loads) and the
// banner.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "FileBytes.h"
#include "ScratchDir.h"
#include "app/JsonLines.h"
#include "app/bot/ButtonPress.h"
#include "app/kit/AnalyticsSummary.h"
#include "app/kit/TestAdvertPanel.h"
#include "app/kit/TestPublisherKit.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"
#include "game/levels/Pondrel.h"

namespace {

using app::AdsAvailability;
using app::KitSettings;
using app::TestPublisherKit;

// Drives the kit in two ways: alone, reading back its analytics file or its line announcements,
// and inside a stepped engine, where adverts and banners become UI objects that are searched,
// tapped and measured. An advert's opened event comes with the engine step after the show call,
// its Close button after the set seconds of real time, and its closed event from a tap on that
// button. These events arrive through the shared Pondrel instance, which the fixture listens to.
// By default this helper gives a kit with no file, ads on and a three second advert.
KitSettings Kit(std::string analyticsPath = {}, bool ads = true, AdsAvailability available = {},
                float advertSeconds = 3) {
    KitSettings k;
    k.analyticsPath = std::move(analyticsPath);
    k.ads = ads;
    k.availability = available;
    k.advertSeconds = advertSeconds;
    return k;
}

TEST(TestPublisherKit, WritesOneJsonLineACallAndASecondSessionAppends) {
    testing_support::ScratchDir dir;
    const std::string path = dir.File("deep/folder/save.analytics.jsonl");
    {
        // The scope ends this kit before the next one opens the same path, so the file holds two
        // whole sessions, one after the other.
        TestPublisherKit kit(Kit(path));
        kit.LevelStarted(3);
        EXPECT_TRUE(kit.IsInterstitialAvailable({}));  // asked, not written
        kit.TrackDesignEvent("SellSkinOnFirstView:dog_1", 1.5f);
        kit.GameplayStarted();
        kit.LoadBanner({1, 0, 0.5f, 1}, {});
    }
    {
        TestPublisherKit kit(Kit(path, false));
        kit.LevelCompleted();
        kit.LoadBanner({0, 0, 0, 0}, {});
    }
    const std::vector<nlohmann::json> lines = testing_support::JsonLinesOf(path);
    // Each construction writes a SessionStarted of its own; the availability question and the end
    // of a kit add no line.
    const std::vector<std::string> events = {"SessionStarted",  "LevelStarted", "TrackDesignEvent",
                                             "GameplayStarted", "LoadBanner",   "SessionStarted",
                                             "LevelCompleted",  "LoadBanner"};
    ASSERT_EQ(lines.size(), events.size());
    // UTC time to the millisecond. regex_match needs the whole string to fit, so extra text on
    // either side fails.
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object());
        EXPECT_TRUE(std::regex_match(lines[i]["time"].get<std::string>(), iso)) << lines[i];
        EXPECT_EQ(lines[i]["event"], events[i]);
        EXPECT_TRUE(lines[i]["args"].is_object()) << lines[i];
    }
    EXPECT_EQ(lines[1]["args"], nlohmann::json({{"level", 3}}));
    EXPECT_EQ(lines[2]["args"]["name"], "SellSkinOnFirstView:dog_1");
    EXPECT_FLOAT_EQ(lines[2]["args"]["value"].get<float>(), 1.5f);
    // A call without arguments still writes an args object, an empty one, so readers can rely on
    // the key.
    EXPECT_EQ(lines[3]["args"], nlohmann::json::object());
    // Red, green, blue, alpha, each scaled to 255 and rounded: 0.5 gives 127.5, written as 80 hex,
    // which is 128.
    EXPECT_EQ(lines[4]["args"]["color"], "#FF0080FF");
    EXPECT_EQ(lines[7]["args"]["color"], "#00000000");
    // The second session's SessionStarted records that its ads were off.
    EXPECT_EQ(lines[5]["args"]["ads"], false);
}

// What the kit writes is what `pupline analytics` counts.
TEST(TestPublisherKit, ItsFileSumsUpToTheCallsMade) {
    testing_support::ScratchDir dir;
    const std::string path = dir.File("a.jsonl");
    {
        TestPublisherKit kit(Kit(path));
        kit.MainMenuLoaded();
        kit.LevelStarted(1);
        kit.GameplayStarted();
        kit.TrackDesignEvent("SellSkinOnFirstView", 1);
        kit.LevelFailed();
        kit.LevelStarted(1);
        kit.LevelCompleted();
        kit.TrackDesignEvent("SellSkinOnFirstView", 0);
        kit.LoadBanner(engine::Color::white(), {});
    }
    std::ifstream in(path);
    const app::AnalyticsSummary s = app::SummariseAnalytics(in);
    // The nine calls above and the SessionStarted line of the constructor.
    EXPECT_EQ(s.lines, 10);
    EXPECT_EQ(s.events, 10);
    EXPECT_TRUE(s.skipped.empty());
    EXPECT_EQ(s.sessions, 1);
    EXPECT_EQ(s.mainMenuLoaded, 1);
    EXPECT_EQ(s.levelsStarted, 2);
    EXPECT_EQ(s.gameplayStarted, 1);
    EXPECT_EQ(s.levelsFailed, 1);
    EXPECT_EQ(s.levelsCompleted, 1);
    EXPECT_EQ(s.designEvents, (std::map<std::string, int>{{"SellSkinOnFirstView", 2}}));
}

// Flushed line by line: another process reading while the game runs (or after a crash) finds
// every call made so far.
TEST(TestPublisherKit, EachLineIsInTheFileAsSoonAsItsCallReturns) {
    testing_support::ScratchDir dir;
    const std::string path = dir.File("a.jsonl");
    TestPublisherKit kit(Kit(path));
    // The constructor's SessionStarted is readable while the kit is still open.
    ASSERT_EQ(testing_support::JsonLinesOf(path).size(), 1u);
    kit.LevelStarted(2);
    const std::vector<nlohmann::json> lines = testing_support::JsonLinesOf(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "LevelStarted");
}

TEST(TestPublisherKit, ALastLineCutOffByACrashIsEndedBeforeTheNextSession) {
    struct Case {
        const char* before;
        const char* kept;  // the file's start afterwards
    };
    // A torn last line gets a newline before the new session's object. A file that already ends in
    // a newline gets no second one, and an empty file starts straight with the object.
    const Case cases[] = {
        {R"({"time":"t","event":"Lev)", "{\"time\":\"t\",\"event\":\"Lev\n{"},
        {"{\"event\":\"LevelFailed\"}\n", "{\"event\":\"LevelFailed\"}\n{"},
        {"", "{"},
    };
    for (const Case& c : cases) {
        testing_support::ScratchDir dir;
        const std::string path = dir.File("a.jsonl");
        testing_support::WriteBytes(path, c.before);
        { TestPublisherKit kit(Kit(path)); }
        const std::string text = testing_support::ReadBytes(path);
        EXPECT_TRUE(text.starts_with(c.kept)) << text;
        std::istringstream in(text);
        const app::AnalyticsSummary s = app::SummariseAnalytics(in);
        // The torn piece stays a line of its own, so it does not swallow the new SessionStarted.
        EXPECT_EQ(s.sessions, 1) << text;
    }
}

// A full disk: said once, and the game plays on.
TEST(TestPublisherKit, AFailedWriteIsAnErrorOnceAndTheLinesStillAnnounced) {
    // This Linux device opens normally and then fails each write for lack of space, so the kit can
    // be built and only its writing goes wrong.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Capturing starts before the kit is built, because its SessionStarted line is already a write
    // to the full device.
    engine::LogCapture log;
    TestPublisherKit kit(Kit("/dev/full"));
    int heard = 0;
    kit.lineWritten().AddListener([&](const TestPublisherKit::Line&) { ++heard; });
    kit.LevelStarted(1);
    kit.LevelCompleted();
    // The listener came after SessionStarted, so it hears just the two calls, and hears them
    // although neither reached the file.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "the failure is said once";
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "cannot write the analytics file /dev/full: "));
}

TEST(TestPublisherKit, AnAnalyticsFileThatCantBeOpenedIsAnErrorNamingIt) {
    testing_support::ScratchDir dir;
    // The temporary stream closes at the end of this statement and leaves a plain file where the
    // path below needs a folder. Opening then fails whatever the user's permissions are.
    std::ofstream(dir.File("plain")) << "a file, not a folder";
    const std::string path = dir.File("plain/save.analytics.jsonl");
    // Caught by hand rather than with a throw macro, because the message is checked too: it must
    // name the path and go on to a reason after the colon.
    try {
        TestPublisherKit kit(Kit(path));
        ADD_FAILURE() << "opened " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write the analytics file " + path + ": "),
                  std::string::npos)
            << e.what();
    }
}

TEST(TestPublisherKit, WithoutAFileItWritesNothingButAnnouncesEveryLine) {
    TestPublisherKit kit(Kit());
    std::vector<std::string> heard;
    kit.lineWritten().AddListener([&](const TestPublisherKit::Line& l) {
        heard.emplace_back(l.event);
        // The announced text is a complete JSON object whose args equal the ones handed over
        // beside it.
        EXPECT_EQ(nlohmann::json::parse(l.text)["args"], nlohmann::json(l.args));
    });
    kit.LevelFailed();
    kit.MainMenuLoaded();
    EXPECT_EQ(heard, (std::vector<std::string>{"LevelFailed", "MainMenuLoaded"}));
}

// A scene on a 540 x 960 screen with the UI event system, and the kit's advert events counted.
class KitTest : public testing_support::EngineTest {
protected:
    // Boots a build list of one scene, which a test can load again as scene 0. Both kinds of
    // advert share the opened and closed counters, but only rewarded ones add to placements, once
    // at the start and once at the close.
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine.AddSystem<engine::UIEventSystem>(engine, engine::Input::Simulate());
        engine.SetBuildList({{"level", [](engine::Engine& e) { e.CreateObject("Ground"); }}});
        engine.Boot(0);
        auto& ev = game::Pondrel::Instance().Events();
        ids_[0] = ev.onInterstitialAdOpenedEvent.AddListener([this] { ++opened; });
        ids_[1] = ev.onInterstitialAdClosedEvent.AddListener([this] { ++closed; });
        ids_[2] = ev.onRewardedVideoAdStartedEvent.AddListener(
            [this](const std::string& p) { ++opened, placements.push_back(p); });
        ids_[3] = ev.onRewardedVideoAdClosedEvent.AddListener(
            [this](const std::string& p) { ++closed, placements.push_back(p); });
        ids_[4] = ev.onBannerAdLoadedEvent.AddListener([this](const std::string&) { ++banners; });
    }
    // The listeners hold a pointer to this fixture, so they must leave the shared events before it
    // is destroyed. Each id goes back to the event that issued it, so the order here has to match
    // SetUp.
    void TearDown() override {
        auto& ev = game::Pondrel::Instance().Events();
        ev.onInterstitialAdOpenedEvent.RemoveListener(ids_[0]);
        ev.onInterstitialAdClosedEvent.RemoveListener(ids_[1]);
        ev.onRewardedVideoAdStartedEvent.RemoveListener(ids_[2]);
        ev.onRewardedVideoAdClosedEvent.RemoveListener(ids_[3]);
        ev.onBannerAdLoadedEvent.RemoveListener(ids_[4]);
        EngineTest::TearDown();
    }
    // Steps real time with the game's clock stopped, as it is under an advert.
    void StepRealSeconds(float seconds) {
        engine::Time::SetTimeScale(0);
        StepSeconds(seconds);
    }
    // Empty while no button with that label is found, otherwise the point to tap.
    std::optional<engine::Vector2> Close() { return app::FindLabelledButton(engine, "Close"); }
    // The assertion leaves only this helper: with no button to tap the test fails, but its caller
    // runs on to the next check. The lambda lets the tap run engine frames.
    void TapClose() {
        const std::optional<engine::Vector2> at = Close();
        ASSERT_TRUE(at);
        app::Tap(*at, 1, [this] { Step(); });
    }

    int opened = 0, closed = 0, banners = 0;
    std::vector<std::string> placements;

private:
    uint64_t ids_[5] = {};
};

TEST_F(KitTest, AvailabilityFollowsItsSettingInRealTime) {
    struct Case {
        KitSettings settings;
        bool before, after, afterAClose;  // at 1.9 s, at 2.1 s, 1.9 s after a close
    };
    const AdsAvailability after2{AdsAvailability::Mode::AfterSeconds, 2};
    // AfterSeconds waits from the kit's construction and again from a close: with 2 it says no at
    // 1.9 s, yes at 2.1 s, and no once more 1.9 s after the advert closed.
    const Case cases[] = {
        {Kit(), true, true, true},
        {Kit({}, true, {AdsAvailability::Mode::Never, 0}), false, false, false},
        {Kit({}, true, after2), false, true, false},
        {Kit({}, false), false, false, false},
    };
    for (const Case& c : cases) {
        // All cases share one engine whose real time keeps growing, so each measures from its own
        // start.
        const double start = engine.time().realtimeSinceStartup;
        TestPublisherKit kit(c.settings);
        // Takes an absolute real time and steps towards it in frames of 0.05 s. The small
        // tolerance keeps rounding in the summed time from costing an extra frame, which would
        // turn 1.9 s into 1.95 s.
        const auto at = [&](double t) {
            engine::Time::SetTimeScale(0);
            while (engine.time().realtimeSinceStartup < t - 1e-6) Step(1, 0.05f);
        };
        at(start + 1.9);
        EXPECT_EQ(kit.IsInterstitialAvailable({}), c.before) << c.settings.availability.ToString();
        EXPECT_EQ(kit.IsRewardedVideoAdAvailable({}), c.before);
        at(start + 2.1);
        EXPECT_EQ(kit.IsInterstitialAvailable({}), c.after) << c.settings.availability.ToString();
        // The rest needs an advert that can be shown, which the Never and ads off cases don't
        // have.
        if (!c.after) continue;
        kit.ShowInterstitial("x", {});
        EXPECT_FALSE(kit.IsInterstitialAvailable({})) << "one advert at a time";
        // Just past the default three seconds, so that the Close button is there to tap.
        StepRealSeconds(3.1f);
        TapClose();
        // Read after the tap's frames, so the close itself lies at this time or slightly before
        // it; the 0.1 s left below the limit of 2 has to absorb the difference.
        const double closedAt = engine.time().realtimeSinceStartup;
        at(closedAt + 1.9);
        // An interstitial was closed and the rewarded video is asked for: both kinds share one
        // wait.
        EXPECT_EQ(kit.IsRewardedVideoAdAvailable({}), c.afterAClose);
        at(closedAt + 2.1);
        EXPECT_TRUE(kit.IsRewardedVideoAdAvailable({}));
    }
}

TEST_F(KitTest, TheAdvertOpensOnItsFirstFrameAndClosesOnlyThroughItsCloseButton) {
    struct Case {
        bool rewarded;
        const char* title;
    };
    for (const Case c : {Case{false, "Test advert"}, Case{true, "Test rewarded video"}}) {
        SCOPED_TRACE(c.title);
        // The fixture lives through both rounds, so the counts of the first must not leak into the
        // second.
        opened = closed = 0;
        placements.clear();
        TestPublisherKit kit(Kit({}, true, {}, 3));
        std::vector<std::string> lines;
        kit.lineWritten().AddListener(
            [&](const TestPublisherKit::Line& l) { lines.emplace_back(l.text); });
        if (c.rewarded)
            kit.ShowRewardedVideoAd("bonus", {});
        else
            kit.ShowInterstitial("level_end", {});
        EXPECT_EQ(opened, 0) << "raised from the panel's frame, not inside the call";
        Step();
        EXPECT_EQ(opened, 1);
        ASSERT_TRUE(kit.advertPanel());
        bool titled = false;
        for (auto* label : kit.advertPanel()->object().GetComponentsInChildren<engine::TextLabel>())
            titled |= label->text() == c.title;
        EXPECT_TRUE(titled);
        // Real time counts, the stopped game clock does not.
        StepRealSeconds(2.9f);
        // The label search, the flag and the pointer must agree at each stage: nothing at 2.9 s,
        // all three at 3.1 s, nothing again after the tap.
        EXPECT_FALSE(Close());
        EXPECT_FALSE(kit.closeButtonShowing());
        EXPECT_EQ(kit.closeButton(), nullptr);
        EXPECT_EQ(opened, 1);
        StepRealSeconds(0.2f);
        // Time running out only brings the button; the advert stays open until it is tapped.
        EXPECT_EQ(closed, 0);
        // What the bot taps without searching the labels: the button found by its label.
        ASSERT_TRUE(kit.closeButtonShowing());
        ASSERT_TRUE(kit.closeButton() && Close());
        // The point found through the label must lie inside the button the kit hands out, so that
        // either way of finding it taps the same thing.
        EXPECT_TRUE(kit.closeButton()->GetComponent<engine::RectTransform>()->screenRect().Contains(
            *Close()));
        TapClose();
        EXPECT_FALSE(kit.closeButtonShowing());
        EXPECT_EQ(kit.closeButton(), nullptr);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(kit.advertShowing());
        // More frames after the close must not raise either event a second time.
        Step(5);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(closed, 1);
        if (c.rewarded) {
            // One entry from the start and one from the close, both with the placement of the show
            // call.
            EXPECT_EQ(placements, (std::vector<std::string>{"bonus", "bonus"}));
        }
        // The show and the close (SessionStarted came before the listener).
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(nlohmann::json::parse(lines[0])["event"],
                  c.rewarded ? "ShowRewardedVideoAd" : "ShowInterstitial");
        EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "AdvertClosed");
        EXPECT_EQ(nlohmann::json::parse(lines[1])["args"],
                  nlohmann::json({{"kind", c.rewarded ? "rewarded" : "interstitial"},
                                  {"placement", c.rewarded ? "bonus" : "level_end"}}));
    }
}

TEST_F(KitTest, TheAdvertCoversTheGameAndSurvivesASceneLoad) {
    // A game button under the advert, on a canvas of its own.
    engine::SceneObject& game = Create("GameCanvas");
    game.AddComponent<engine::Canvas>().sortingOrder = 10;
    engine::SceneObject& button = Create("Button", &game.transform());
    button.AddComponent<engine::RectTransform>().SetSizeDelta({400, 400});
    button.AddComponent<engine::Image>();
    const engine::Vector2 centre{270, 480};
    const auto* ui = engine.GetSystem<engine::UIEventSystem>();
    // The starting point: without an advert the button does get the press, which gives the
    // opposite check below its meaning.
    ASSERT_EQ(ui->Raycast(centre), &button);

    TestPublisherKit kit(Kit({}, true, {}, 1));
    kit.ShowInterstitial("a", {});
    Step();
    EXPECT_NE(ui->Raycast(centre), &button) << "the advert takes the presses";
    // Loaded while the advert is open; the panel must neither vanish with the old scene nor lose
    // its Close button.
    engine.LoadScene(0);
    Step();
    ASSERT_TRUE(kit.advertShowing()) << "a scene load took the advert away";
    StepRealSeconds(1.1f);
    TapClose();
    EXPECT_EQ(closed, 1);
    // The next one is the same panel, shown again.
    app::TestAdvertPanel* first = kit.advertPanel();
    kit.ShowInterstitial("b", {});
    Step();
    EXPECT_EQ(kit.advertPanel(), first);
    // Showing the kept panel again raises the opened event just as its first showing did.
    EXPECT_EQ(opened, 2);
}

TEST_F(KitTest, AnotherEngineGetsAPanelOfItsOwn) {
    // The kit outlives the inner engine, so it has to cope with its panel being destroyed along
    // with that engine.
    TestPublisherKit kit(Kit({}, true, {}, 1));
    {
        engine::Engine other;
        engine::Screen::SetSize(540, 960);
        other.AddSystem<engine::UIEventSystem>(other, engine::Input::Simulate());
        // The call names no engine; the check below finds the panel in the one constructed last,
        // not in the fixture's.
        kit.ShowInterstitial("elsewhere", {});
        other.Step(kFrame);
        ASSERT_TRUE(kit.advertShowing());
        EXPECT_EQ(kit.advertPanel()->object().scene(), &other.persistentScene());
        // Shut down with the advert still open, so no Close tap ever tells the kit that it is
        // gone.
        other.Shutdown();
    }
    EXPECT_FALSE(kit.advertShowing());
    // The old panel went with its engine, so this show has to build a new one in the fixture's
    // persistent scene.
    kit.ShowInterstitial("here", {});
    Step();
    ASSERT_TRUE(kit.advertShowing());
    EXPECT_EQ(kit.advertPanel()->object().scene(), &engine.persistentScene());
    EXPECT_EQ(opened, 2);
}

TEST_F(KitTest, WithAdsOffNothingShowsAndNoBannerLoads) {
    TestPublisherKit kit(Kit({}, false));
    int lines = 0;
    kit.lineWritten().AddListener([&](const TestPublisherKit::Line&) { ++lines; });
    {
        engine::LogCapture log;
        kit.ShowInterstitial("a", {});
        // A refused show is a warning in the log, with no exception and no opened event for the
        // game to wait on.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no interstitial advert to show"));
    }
    kit.LoadBanner(engine::Color::white(), {});
    kit.ShowBanner({});
    Step(3);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(banners, 0);
    EXPECT_FALSE(kit.advertShowing());
    EXPECT_FALSE(kit.bannerShowing());
    EXPECT_EQ(lines, 2) << "the banner calls are written, the refused show is not";
}

// Red is loaded and shown first, then blue, with a frame after each show so that the banner is
// really on screen before it is replaced.
TEST_F(KitTest, ABannerLoadedAgainInAnotherColourIsBuiltAgainInIt) {
    TestPublisherKit kit(Kit());
    kit.LoadBanner({1, 0, 0, 1}, {});
    kit.ShowBanner({});
    Step();
    const engine::Color blue{0, 0, 1, 1};
    kit.LoadBanner(blue, {});
    kit.ShowBanner({});
    Step();
    ASSERT_TRUE(kit.bannerShowing());
    int roots = 0;
    // Each comparison adds 0 or 1, so this counts the root objects of that name; a leftover red
    // strip would make it 2.
    for (const auto& o : engine.persistentScene().roots()) roots += o->name == "TestBanner";
    EXPECT_EQ(roots, 1) << "the old strip is gone";
    const auto images = kit.banner()->GetComponentsInChildren<engine::Image>();
    // With a single image in the banner, the colour compared below can only be the strip's.
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->color(), blue);
}

TEST_F(KitTest, ABannerShownBeforeAnyLoadShowsNothing) {
    TestPublisherKit kit(Kit());
    // Ads are on here, so the missing load alone keeps the banner away.
    kit.ShowBanner({});
    Step();
    EXPECT_FALSE(kit.bannerShowing());
    EXPECT_EQ(kit.banner(), nullptr);
}

TEST_F(KitTest, TheBannerLoadsAtOnceAndShowsAStripOfItsColourAtTheBottom) {
    TestPublisherKit kit(Kit());
    const engine::Color teal{0, 0.5f, 0.5f, 1};
    kit.LoadBanner(teal, {});
    // Raised inside the LoadBanner call, with no frame in between, unlike an advert's opened
    // event.
    EXPECT_EQ(banners, 1);
    kit.ShowBanner({});
    Step();
    ASSERT_TRUE(kit.bannerShowing());
    const auto images = kit.banner()->GetComponentsInChildren<engine::Image>();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->color(), teal);
    const engine::Rect strip = images[0]->rectTransform()->screenRect();
    EXPECT_NEAR(strip.width, 540, 0.5f);
    // 8 % of the screen's height: 960 * 0.08 = 76.8 pixels.
    EXPECT_NEAR(strip.height, 960 * 0.08f, 1);
    // Screen y grows upwards, so 0 is the bottom edge.
    EXPECT_NEAR(strip.yMin(), 0, 0.5f);
    bool labelled = false;
    // The label's colour must differ from the strip's, or the text could not be seen on it.
    for (auto* label : kit.banner()->GetComponentsInChildren<engine::TextLabel>())
        labelled |= label->text() == "Test banner" && label->color() != teal;
    EXPECT_TRUE(labelled);
    // It takes presses on itself only.
    const auto* ui = engine.GetSystem<engine::UIEventSystem>();
    // y = 20 lies within the strip's 76.8 pixels. The second point is mid-screen, where this scene
    // has no UI of its own, so a hit there would mean the banner takes presses beyond its strip.
    EXPECT_NE(ui->Raycast({270, 20}), nullptr);
    EXPECT_EQ(ui->Raycast({270, 480}), nullptr);
    // Above the game's canvases, below the advert.
    const auto* canvas = kit.banner()->GetComponent<engine::Canvas>();
    EXPECT_GT(canvas->sortingOrder, 100);
    EXPECT_LT(canvas->sortingOrder, app::TestAdvertPanel::kSortingOrder);
}

}  // namespace
