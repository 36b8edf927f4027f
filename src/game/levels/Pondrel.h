// Pondrel: the publisher's kit (adverts and analytics) as the game reaches it. The game calls the
// kit at a handful of points and hears its advert events; PublisherKit lists every call, so a
// real kit or the app's stand-in is plugged in behind it with Pondrel::Install. Until one is
// installed the calls go to a kit that has nothing: analytics go nowhere and no advert is ever
// available.
//
//   Pondrel::Instance().DefaultAnalytics().LevelStarted(3);
//   if (Pondrel::Instance().IsInterstitialAvailable()) Pondrel::Instance().ShowInterstitial("x");
//   Pondrel::Instance().Events().onInterstitialAdClosedEvent.AddListener(...);
//
// Like the kit it stands for, Pondrel is process-wide and lives on the main thread. A placement
// id left empty means "no placement id".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ActionList.h"
#include "engine/math/Math.h"

namespace game {

// Every call the game makes into a publisher kit. The show and load calls answer through
// Pondrel's Events, which the kit raises on the main thread (during a later frame or inside the
// call).
class PublisherKit {
public:
    virtual ~PublisherKit() = default;

    // Analytics; level numbers count from 0.
    virtual void LevelStarted(int levelId) = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
    virtual void GameplayStarted() = 0;
    virtual void MainMenuLoaded() = 0;
    // A named design value (a collectible's first sell-or-keep answer).
    virtual void TrackDesignEvent(std::string_view eventName, float eventValue) = 0;

    // Adverts.
    [[nodiscard]] virtual bool IsInterstitialAvailable(std::string_view placementId) = 0;
    [[nodiscard]] virtual bool IsRewardedVideoAdAvailable(std::string_view placementId) = 0;
    // Raises onInterstitialAdOpenedEvent when it shows and onInterstitialAdClosedEvent when it
    // goes.
    virtual void ShowInterstitial(std::string_view placementName, std::string_view placementId) = 0;
    // Raises onRewardedVideoAdStartedEvent and onRewardedVideoAdClosedEvent with the placement.
    virtual void ShowRewardedVideoAd(std::string_view placementName,
                                     std::string_view placementId) = 0;
    // Raises onBannerAdLoadedEvent once the banner is ready to show.
    virtual void LoadBanner(engine::Color backgroundColor, std::string_view placementId) = 0;
    virtual void ShowBanner(std::string_view placementId) = 0;
};

class Pondrel {
public:
    // The kit's advert events.
    struct KitEvents {
        engine::ActionList<> onInterstitialAdOpenedEvent;
        engine::ActionList<> onInterstitialAdClosedEvent;
        engine::ActionList<const std::string&> onRewardedVideoAdStartedEvent;
        engine::ActionList<const std::string&> onRewardedVideoAdClosedEvent;
        engine::ActionList<const std::string&> onBannerAdLoadedEvent;
    };

    // The kit's analytics calls.
    class Analytics {
    public:
        void LevelStarted(int levelId);
        void LevelCompleted();
        void LevelFailed();
        void GameplayStarted();
        void MainMenuLoaded();
    };

    [[nodiscard]] static Pondrel& Instance();
    // The kit the calls go to from now on; nullptr puts back the kit that has nothing. The kit
    // stays the caller's and must outlive its installation.
    static void Install(PublisherKit* kit);
    [[nodiscard]] static PublisherKit* Installed();

    [[nodiscard]] Analytics& DefaultAnalytics() { return analytics_; }
    [[nodiscard]] KitEvents& Events() { return events_; }

    [[nodiscard]] bool IsInterstitialAvailable(std::string_view placementId = {});
    [[nodiscard]] bool IsRewardedVideoAdAvailable(std::string_view placementId = {});
    void ShowInterstitial(std::string_view placementName, std::string_view placementId = {});
    void ShowRewardedVideoAd(std::string_view placementName, std::string_view placementId = {});
    void LoadBanner(engine::Color backgroundColor, std::string_view placementId = {});
    void ShowBanner(std::string_view placementId = {});
    void TrackDesignEvent(std::string_view eventName, float eventValue);

private:
    Pondrel() = default;
    static PublisherKit& Kit();

    Analytics analytics_;
    KitEvents events_;
    PublisherKit* kit_ = nullptr;
};

}  // namespace game
