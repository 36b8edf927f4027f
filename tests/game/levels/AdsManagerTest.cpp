// The advert manager against a recording kit: spacing in real time (strict), the switches and
// the kit's answers, game time stopped while an advert shows, the banner's colour, and one
// manager for the whole run however often the scene is loaded.
#include "game/levels/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "game/GameRegistry.h"
#include "game/levels/AdsRequest.h"
#include "game/levels/Pondrel.h"
#include "game/levels/RecordingKit.h"
#include "game/presentation/MyTimeManager.h"

namespace {

using engine::Time;
using game::AdsManager;
using game::Pondrel;
using Lines = std::vector<std::string>;

// What both last-shown times hold until an advert of that kind is shown. It lies so far back that
// no spacing can hold up the first advert.
constexpr float kLowest = std::numeric_limits<float>::lowest();

class AdsManagerTest : public testing_support::EngineTest {
protected:
    // As a member it is built after the engine fixture and destroyed before it, so it is there for
    // the whole test body, even after an explicit engine shutdown.
    testing_support::RecordingKit kit;

    // A manager on a root object of its own, its designer fields set by `setup` before its
    // creation step runs, as content sets them.
    AdsManager& Place(const std::function<void(AdsManager&)>& setup = {},
                      const std::string& name = "Ads") {
        engine::SceneObject& o = Create(name);
        // On an inactive object AddComponent does not run the creation step yet. Activating the
        // object below runs it, so `setup` must come between the two, or the manager would be
        // created with its default fields.
        o.SetActive(false);
        AdsManager& m = o.AddComponent<AdsManager>();
        if (setup) setup(m);
        o.SetActive(true);
        return m;
    }
    // Frames of 1/64 s, so real time lands exactly on whole seconds.
    void StepReal(float seconds) { Step(static_cast<int>(seconds * 64), 1.0f / 64); }

    // One count for each kit event the manager listens to. The number of entries must match the 5
    // in kSubscribedOnce and kUnsubscribed, or the comparisons fail on length alone.
    static std::vector<size_t> ListenerCounts() {
        Pondrel::KitEvents& e = Pondrel::Instance().Events();
        return {e.onInterstitialAdClosedEvent.listenerCount(),
                e.onRewardedVideoAdClosedEvent.listenerCount(),
                e.onInterstitialAdOpenedEvent.listenerCount(),
                e.onRewardedVideoAdStartedEvent.listenerCount(),
                e.onBannerAdLoadedEvent.listenerCount()};
    }
    // Static, so the lambdas in the advert table can call it without capturing the fixture.
    static Pondrel::KitEvents& Events() { return Pondrel::Instance().Events(); }
};

// Round brackets matter here: five entries of 1. Braces would make a list of two entries, 5 and 1.
const std::vector<size_t> kSubscribedOnce(5, 1);
const std::vector<size_t> kUnsubscribed(5, 0);

enum class Kind { Interstitial, Rewarded };

bool TryShow(AdsManager& m, Kind kind, const std::string& placement) {
    return kind == Kind::Interstitial ? m.TryShowInterstitial(placement)
                                      : m.TryShowRewardVideo(placement);
}

// --- Spacing ---

struct Spacing {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Kind kind;
    // 0 leaves the 30 s spacing alone; 45 takes its place for interstitials and has no effect on
    // rewarded videos.
    float delayFromCreate;
    float firstAt;      // real seconds since start
    float secondAfter;  // real seconds after the first
    bool secondShown;
    float timeScale = 1;  // while waiting for the second
};

class AdsSpacingTest : public AdsManagerTest, public ::testing::WithParamInterface<Spacing> {};

TEST_P(AdsSpacingTest, TheFirstAlwaysPassesAndTheNextWaitsStrictlyLonger) {
    const Spacing& c = GetParam();
    // Both kinds get the same 30 s, so a difference between them in the rows can only come from
    // the delay field.
    AdsManager& ads = Place([&](AdsManager& m) {
        m.minTimeBetweenInterstitials = 30;
        m.minTimeBetweenRewarded = 30;
        m.interstitialAdsDelayFromCreate = c.delayFromCreate;
    });
    const char* show = c.kind == Kind::Interstitial ? "ShowInterstitial" : "ShowRewardedVideoAd";
    const char* ask =
        c.kind == Kind::Interstitial ? "IsInterstitialAvailable" : "IsRewardedVideoAdAvailable";

    // With firstAt 0 this runs no frame, so the first advert is asked for at real time 0.
    StepReal(c.firstAt);
    EXPECT_TRUE(TryShow(ads, c.kind, "first"));
    // Changed only after the first advert, so that just the wait is stopped or hurried. StepReal
    // still advances real time by the full amount.
    Time::SetTimeScale(c.timeScale);
    StepReal(c.secondAfter);
    EXPECT_EQ(TryShow(ads, c.kind, "second"), c.secondShown);
    // The time scale is static state, so it is set back before the checks.
    Time::SetTimeScale(1);

    Lines shown{std::string(show) + " first"};
    if (c.secondShown) shown.push_back(std::string(show) + " second");
    // Calls picks the recorded lines by the text given and returns them whole, placement included,
    // so this checks order and placement together.
    EXPECT_EQ(kit.Calls(show), shown);
    EXPECT_EQ(kit.Calls(ask).size(), c.secondShown ? 2u : 1u)
        << "the kit is asked only once the spacing has passed";
}

// The limit itself is refused and the first whole second beyond it passes: 30 fails and 31 passes,
// and with the delay 45 fails and 46 passes. Delay45NotOnTheFirst shows both halves of its rule:
// the first advert passes at 0 s, and 31 s later, enough for the plain spacing, the second is
// refused. The rewarded rows carry the same 45 and still pass at 31.
INSTANTIATE_TEST_SUITE_P(
    AdsManager, AdsSpacingTest,
    ::testing::Values(
        Spacing{"Interstitial20sLater", Kind::Interstitial, 0, 0, 20, false},
        Spacing{"InterstitialExactly30sLater", Kind::Interstitial, 0, 10, 30, false},
        Spacing{"Interstitial31sLater", Kind::Interstitial, 0, 7, 31, true},
        Spacing{"Delay45NotOnTheFirst", Kind::Interstitial, 45, 0, 31, false},
        Spacing{"Delay45Exactly45sLater", Kind::Interstitial, 45, 2, 45, false},
        Spacing{"Delay45Then46sLater", Kind::Interstitial, 45, 2, 46, true},
        Spacing{"Rewarded30sLater", Kind::Rewarded, 45, 3, 30, false},
        Spacing{"Rewarded31sLaterDelayIgnored", Kind::Rewarded, 45, 3, 31, true},
        // Real time, not game time: a stopped or hurried game changes nothing.
        Spacing{"Interstitial31sLaterAtTimeScale0", Kind::Interstitial, 0, 1, 31, true, 0},
        Spacing{"Interstitial20sLaterAtTimeScale2", Kind::Interstitial, 0, 1, 20, false, 2},
        Spacing{"Rewarded31sLaterAtTimeScale0", Kind::Rewarded, 0, 1, 31, true, 0}),
    [](const ::testing::TestParamInfo<Spacing>& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, DelayFromCreateReplacesTheSpacingAtCreation) {
    AdsManager& ads = Place([](AdsManager& m) {
        m.minTimeBetweenInterstitials = 30;
        m.interstitialAdsDelayFromCreate = 45;
    });
    // 45, not 30 + 45: the delay is not added to the spacing.
    EXPECT_EQ(ads.minTimeBetweenInterstitials, 45);
    // Creation records no time, so the delay does not hold back the first advert either.
    EXPECT_EQ(ads._lastInterstitialTime, kLowest);
    EXPECT_EQ(ads._lastRewardedTime, kLowest);
}

// --- Switches and the kit's answers ---

struct Switch {
    const char* name;
    // A pointer to the switch, so one test body can turn off whichever field the row names.
    bool AdsManager::*field;
    // The answers expected with that one switch off. `banner` serves for both CanDisplayBanner and
    // LoadBanner, which must agree.
    bool interstitial, rewarded, banner;
    Lines kitCalls;  // creation's banner request included
};

class AdsSwitchTest : public AdsManagerTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(AdsSwitchTest, ASwitchedOffKindIsRefusedWithoutAskingTheKit) {
    const Switch& c = GetParam();
    // The switch is off before the creation step runs, so it also decides whether creation asks
    // for its banner.
    AdsManager& ads = Place([&](AdsManager& m) { m.*c.field = false; });
    EXPECT_EQ(ads.TryShowInterstitial("i"), c.interstitial);
    EXPECT_EQ(ads.TryShowRewardVideo("r"), c.rewarded);
    EXPECT_EQ(ads.CanDisplayBanner(), c.banner);
    // Opaque black is recorded as 0 0 0 1, which tells this request from creation's 1 1 1 1.
    EXPECT_EQ(ads.LoadBanner(engine::Color::black()), c.banner);
    // The whole record is compared, so an availability question for a switched-off kind would fail
    // the row even if no advert was shown.
    EXPECT_EQ(kit.calls, c.kitCalls);
    // Shown at real time 0, or never.
    EXPECT_EQ(ads._lastInterstitialTime, c.interstitial ? 0 : kLowest);
    EXPECT_EQ(ads._lastRewardedTime, c.rewarded ? 0 : kLowest);
}

// The kit is asked first and shows second, with the placement passed on unchanged.
const Lines kAsksInterstitial{"IsInterstitialAvailable", "ShowInterstitial i"};
const Lines kAsksRewarded{"IsRewardedVideoAdAvailable", "ShowRewardedVideoAd r"};

// Puts the parts end to end in the order given, which is the order the kit must see them.
Lines Join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// AdsEnabled overrules the other three: nothing reaches the kit, not even creation's banner
// request. Each of the others silences its own kind only. With BannersEnabled off, both the
// creation request and the later black one are gone.
INSTANTIATE_TEST_SUITE_P(
    AdsManager, AdsSwitchTest,
    ::testing::Values(
        Switch{"AdsEnabled", &AdsManager::AdsEnabled, false, false, false, {}},
        Switch{"InterstitialEnabled", &AdsManager::InterstitialEnabled, false, true, true,
               Join({{"LoadBanner 1 1 1 1"}, kAsksRewarded, {"LoadBanner 0 0 0 1"}})},
        Switch{"RewardedEnabled", &AdsManager::RewardedEnabled, true, false, true,
               Join({{"LoadBanner 1 1 1 1"}, kAsksInterstitial, {"LoadBanner 0 0 0 1"}})},
        Switch{"BannersEnabled", &AdsManager::BannersEnabled, true, true, false,
               Join({kAsksInterstitial, kAsksRewarded})}),
    [](const ::testing::TestParamInfo<Switch>& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, NoAdvertFromTheKitRecordsNoTime) {
    AdsManager& ads = Place([](AdsManager& m) {
        m.minTimeBetweenInterstitials = 30;
        m.minTimeBetweenRewarded = 30;
    });
    // Away from 0, so that a recorded time of 5 below can only be the moment of the showing. 5 s
    // is 320 frames of 1/64 s, which adds up exactly, so the times can be compared for equality.
    StepReal(5);
    kit.interstitialAvailable = false;
    kit.rewardedAvailable = false;
    EXPECT_FALSE(ads.TryShowInterstitial("i"));
    EXPECT_FALSE(ads.TryShowRewardVideo("r"));
    // A refusal by the kit must not move the time; otherwise the retry below would have to wait 30
    // s.
    EXPECT_EQ(ads._lastInterstitialTime, kLowest);
    EXPECT_EQ(ads._lastRewardedTime, kLowest);

    // Straight away, once the kit has one: nothing was counted against the spacing.
    kit.interstitialAvailable = true;
    kit.rewardedAvailable = true;
    EXPECT_TRUE(ads.TryShowInterstitial("i"));
    EXPECT_TRUE(ads.TryShowRewardVideo("r"));
    EXPECT_EQ(ads._lastInterstitialTime, 5);
    EXPECT_EQ(ads._lastRewardedTime, 5);
    // "Show" matches both kinds, and the two refused attempts have left no line.
    EXPECT_EQ(kit.Calls("Show"), (Lines{"ShowInterstitial i", "ShowRewardedVideoAd r"}));
}

TEST_F(AdsManagerTest, WiringShowsAdvertsByPlacementNameButCannotLoadABanner) {
    AdsManager& ads = Place();
    // The operations are looked up by name in the registry's type information, as content wiring
    // names them, rather than called directly in C++.
    const engine::TypeInfo* type = testing_support::GameRegistry().TypeOf(ads);
    ASSERT_NE(type, nullptr);
    for (const char* op : {"TryShowInterstitial", "TryShowRewardVideo"}) {
        const engine::OperationInfo* info = type->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(ads, engine::ArgValue(std::string("level_end")));
    }
    EXPECT_EQ(kit.Calls("Show"),
              (Lines{"ShowInterstitial level_end", "ShowRewardedVideoAd level_end"}));
    // LoadBanner is not registered as an operation, so content naming it would find nothing to
    // call.
    EXPECT_EQ(type->FindOperation("LoadBanner"), nullptr);
}

// --- Game time while an advert shows ---

struct Advert {
    const char* name;
    Kind kind;
    // Each pair fires the kit's own events for that kind. Rewarded videos announce a start rather
    // than an opening, and their events carry a string.
    std::function<void()> open, close;
};

TEST_F(AdsManagerTest, AnAdvertStopsTimeAndClosingRunsItAtNormalSpeedAfterAHeldSlowMotion) {
    game::MyTimeManager& time = game::MyTimeManager::Instance();
    AdsManager& ads = Place();
    const Advert adverts[] = {
        {"interstitial", Kind::Interstitial, [] { Events().onInterstitialAdOpenedEvent.Invoke(); },
         [] { Events().onInterstitialAdClosedEvent.Invoke(); }},
        {"rewarded", Kind::Rewarded, [] { Events().onRewardedVideoAdStartedEvent.Invoke("r"); },
         [] { Events().onRewardedVideoAdClosedEvent.Invoke("r"); }},
    };
    for (const Advert& a : adverts) {
        SCOPED_TRACE(a.name);
        time.SlowMotionIn(0.2f, 0.5f);
        Step(60);  // eased in; the slow motion now only holds its target
        // The slow motion must still be in force here; if it had ended, the checks below would
        // prove nothing about how the two interact.
        ASSERT_TRUE(time.slowmo);
        ASSERT_NEAR(Time::timeScale(), 0.2f, 1e-4f);

        // Each kind keeps its own last time, so the interstitial of the first pass does not hold
        // back the rewarded video of the second.
        ASSERT_TRUE(TryShow(ads, a.kind, "p"));
        a.open();
        EXPECT_EQ(Time::timeScale(), 0);
        // Frames go by with the slow motion still held, to show that it does not write its 0.2
        // over the stop.
        Step(30);
        EXPECT_EQ(Time::timeScale(), 0);
        a.close();
        // Closing sets 1 and does not return to the 0.2 that was in force when the advert opened.
        EXPECT_EQ(Time::timeScale(), 1);
        Step(30);
        EXPECT_EQ(Time::timeScale(), 1) << "nothing puts the held slow motion back";
    }
}

// --- No kit installed ---

using AdsWithoutAKitTest = testing_support::EngineTest;

TEST_F(AdsWithoutAKitTest, NoAdvertIsEverAvailableAndTheOtherCallsAreHarmless) {
    // Guards the premise: a kit left installed would make the refusals below meaningless.
    ASSERT_EQ(Pondrel::Installed(), nullptr);
    AdsManager& ads = Create("Ads").AddComponent<AdsManager>();  // asks for a banner
    StepSeconds(1);
    EXPECT_FALSE(ads.TryShowInterstitial("level_end"));
    EXPECT_FALSE(ads.TryShowRewardVideo("level_end"));
    // The refusals are not recorded as showings, just as with a kit that has no advert.
    EXPECT_EQ(ads._lastInterstitialTime, kLowest);
    EXPECT_EQ(ads._lastRewardedTime, kLowest);

    // With nothing installed, Instance still returns an object that takes calls, so callers need
    // no check of their own.
    Pondrel& kit = Pondrel::Instance();
    Pondrel::Analytics& analytics = kit.DefaultAnalytics();
    EXPECT_NO_THROW({
        analytics.LevelStarted(3);
        analytics.LevelCompleted();
        analytics.LevelFailed();
        analytics.GameplayStarted();
        analytics.MainMenuLoaded();
        kit.TrackDesignEvent("Dog_Husky", 1);
        kit.ShowInterstitial("level_end");
        kit.ShowBanner();
    });
}

// --- Banner ---

TEST_F(AdsManagerTest, CreationRequestsAWhiteBannerAndShowsItOnceLoaded) {
    Place();
    // Only the request so far. ShowBanner must wait for the loaded event.
    EXPECT_EQ(kit.calls, Lines{"LoadBanner 1 1 1 1"});
    Events().onBannerAdLoadedEvent.Invoke("banner");
    EXPECT_EQ(kit.calls, (Lines{"LoadBanner 1 1 1 1", "ShowBanner"}));
}

TEST_F(AdsManagerTest, OnlyTransparentBlackBecomesWhite) {
    AdsManager& ads = Place();
    struct Case {
        engine::Color colour;
        const char* requested;
    };
    // White replaces the colour only when all four components are 0. Opaque black differs in alpha
    // and transparent red in one channel, and both go through unchanged.
    for (const Case& c :
         {Case{{0, 0, 0, 1}, "LoadBanner 0 0 0 1"}, Case{{0, 0, 0, 0}, "LoadBanner 1 1 1 1"},
          Case{{1, 0, 0, 0}, "LoadBanner 1 0 0 0"},
          Case{{0, 0.5f, 0.25f, 1}, "LoadBanner 0 0.5 0.25 1"}}) {
        // Drops creation's white request before the first row, and the previous row's request
        // after that.
        kit.calls.clear();
        EXPECT_TRUE(ads.LoadBanner(c.colour));
        EXPECT_EQ(kit.calls, Lines{c.requested});
    }
}

// --- One manager for the whole run ---

TEST_F(AdsManagerTest, ASecondManagerDestroysItselfAndDoesNothingElse) {
    AdsManager& first = Place();
    // The duplicate's object can still be used here, because its destruction only takes effect in
    // the Step below.
    engine::SceneObject& second =
        Place([](AdsManager& m) { m.interstitialAdsDelayFromCreate = 45; }, "SecondAds").object();
    EXPECT_EQ(&AdsManager::Instance(), &first);
    EXPECT_EQ(kit.calls, Lines{"LoadBanner 1 1 1 1"}) << "one banner request, the first's";
    // The duplicate must not subscribe even for the moment it exists, so the counts are read
    // before it is gone.
    EXPECT_EQ(ListenerCounts(), kSubscribedOnce);
    EXPECT_NE(second.scene(), &engine.persistentScene()) << "the duplicate did not move out";
    EXPECT_EQ(first.object().scene(), &engine.persistentScene());
    Step();
    EXPECT_EQ(engine.Find("SecondAds"), nullptr);

    Events().onBannerAdLoadedEvent.Invoke("banner");
    EXPECT_EQ(kit.Calls("ShowBanner").size(), 1u) << "one kit event, one handler call";
}

TEST_F(AdsManagerTest, ReloadsKeepTheFirstManagerItsStateAndOneSubscription) {
    // The scene places a manager of its own, so each load builds another one beside the survivor.
    engine.SetBuildList(
        {{"game", [](engine::Engine& e) {
              e.CreateObject("Ads").AddComponent<AdsManager>().minTimeBetweenInterstitials = 30;
              e.CreateObject("Level");
          }}});
    engine.Boot(0);
    // Kept across the reloads: the first manager lives in the persistent scene, which loading a
    // scene does not clear.
    AdsManager* first = engine.FindObjectOfType<AdsManager>();
    ASSERT_NE(first, nullptr);
    StepReal(1);
    ASSERT_TRUE(first->TryShowInterstitial("level_end"));

    for (int reload = 1; reload <= 3; ++reload) {
        SCOPED_TRACE(reload);
        engine.LoadScene(0);
        // Gives the new copy time to be destroyed before the managers are counted.
        Step(2);
        ASSERT_NE(engine.Find("Level"), nullptr) << "the scene was built again";
        EXPECT_EQ(engine.FindObjectsOfType<AdsManager>(), std::vector<AdsManager*>{first});
        EXPECT_EQ(&AdsManager::Instance(), first);
        EXPECT_EQ(ListenerCounts(), kSubscribedOnce);
    }
    // The scene was built four times, once by Boot and three times by the reloads, yet only the
    // first manager asked for a banner.
    EXPECT_EQ(kit.Calls("LoadBanner").size(), 1u);
    EXPECT_FALSE(AdsManager::Instance().TryShowInterstitial("level_end"))
        << "the survivor still spaces from the advert shown before the reloads";

    Events().onBannerAdLoadedEvent.Invoke("banner");
    EXPECT_EQ(kit.Calls("ShowBanner").size(), 1u);
    // The surviving handlers must still work after the reloads, not merely be counted.
    Events().onInterstitialAdOpenedEvent.Invoke();
    EXPECT_EQ(Time::timeScale(), 0);
    Events().onInterstitialAdClosedEvent.Invoke();
    EXPECT_EQ(Time::timeScale(), 1);
}

// After a reload the scene's own manager is a copy on its way out, so a scene asks through its
// AdsRequest, which reaches the manager that lives.
TEST_F(AdsManagerTest, AReloadedScenesRequestReachesTheManagerThatLives) {
    engine.SetBuildList({{"game", [](engine::Engine& e) {
                              e.CreateObject("Ads").AddComponent<AdsManager>();
                              e.CreateObject("Level").AddComponent<game::AdsRequest>();
                          }}});
    engine.Boot(0);
    engine.LoadScene(0);
    Step(2);
    // This is the request built by the reload, whose neighbouring manager was the duplicate.
    game::AdsRequest* request = engine.FindObjectOfType<game::AdsRequest>();
    ASSERT_NE(request, nullptr);
    const engine::TypeInfo* type = testing_support::GameRegistry().TypeOf(*request);
    ASSERT_NE(type, nullptr);
    for (const char* op : {"TryShowInterstitial", "TryShowRewardVideo"})
        type->FindOperation(op)->call(*request, engine::ArgValue(std::string("level_end")));
    EXPECT_EQ(kit.Calls("Show"),
              (Lines{"ShowInterstitial level_end", "ShowRewardedVideoAd level_end"}));
    EXPECT_EQ(engine.FindObjectsOfType<AdsManager>().size(), 1u);
}

TEST_F(AdsManagerTest, ADestroyedManagerUnsubscribesAndTheNextOneTakesOver) {
    AdsManager& placed = Place();
    engine.DestroyImmediate(placed.object());
    // No Step in between: the manager must unsubscribe as part of its destruction.
    EXPECT_EQ(ListenerCounts(), kUnsubscribed);

    // With none left, Instance makes a bare one, which claims the slot like a placed one.
    AdsManager& created = AdsManager::Instance();
    // The name comes from the type, which tells the made object from the placed "Ads".
    EXPECT_EQ(created.object().name, "game::AdsManager");
    EXPECT_EQ(created.object().scene(), &engine.persistentScene());
    EXPECT_EQ(ListenerCounts(), kSubscribedOnce);
    // One request from the placed manager and one from the made one, which runs the same creation
    // step.
    EXPECT_EQ(kit.Calls("LoadBanner").size(), 2u);

    // The kit outlives the engine here, so its events can still be fired at whatever stayed
    // subscribed.
    engine.Shutdown();
    EXPECT_EQ(ListenerCounts(), kUnsubscribed) << "nothing left to call into a gone manager";
    Events().onBannerAdLoadedEvent.Invoke("banner");
    Events().onInterstitialAdOpenedEvent.Invoke();
    EXPECT_TRUE(kit.Calls("ShowBanner").empty());
    // A handler left over would have stopped time at the opened event.
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
