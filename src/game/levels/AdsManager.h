// AdsManager: decides when the publisher kit (Pondrel.h) may show an interstitial or a rewarded
// video, requests and shows the banner, and stops game time while an advert is on screen.
//
// The first manager created lives for the rest of the application: it moves its scene object
// out of the scene (so the manager belongs on a root object of its own) and claims the
// Singleton slot. A manager created while that one lives (the same scene's copy after a reload,
// or a second one placed by mistake) destroys its object at creation and does nothing else, so
// the kit's events reach exactly one manager however often the scene is loaded.
//
// Spacing is measured in real time since start (unaffected by the time scale) and is strict:
// an advert exactly minTimeBetweenInterstitials seconds after the last one is refused.
#pragma once

#include <limits>
#include <string>

#include "engine/core/ActionList.h"
#include "engine/math/Math.h"
#include "game/framework/Singleton.h"

namespace game {

class AdsManager : public Singleton<AdsManager> {
public:
    // Switches the kit's debug console may flip while the game runs; AdsEnabled masters the
    // other three.
    bool InterstitialEnabled = true;
    bool RewardedEnabled = true;
    bool BannersEnabled = true;
    bool AdsEnabled = true;

    // Real time since start at which the last advert of each kind was shown. The lowest float
    // lets the first advert of each kind through whenever it is asked for.
    float _lastInterstitialTime = std::numeric_limits<float>::lowest();
    float _lastRewardedTime = std::numeric_limits<float>::lowest();

    // Seconds of real time an advert must wait after the last one of its kind.
    float minTimeBetweenInterstitials = 0;
    float minTimeBetweenRewarded = 0;
    // Greater than 0: replaces minTimeBetweenInterstitials at creation, for the whole run.
    float interstitialAdsDelayFromCreate = 0;

    // Claims the slot (or, as a duplicate, destroys its object), subscribes to the kit's advert
    // events, survives scene loads and requests the banner on a white background.
    void OnCreate() override;
    // Unsubscribes from the kit, which outlives every scene object.
    void OnDestroy() override;

    // Spacing passed and switched on; only then is the kit asked whether it has an advert.
    [[nodiscard]] bool CanDisplayInterstitial() const;
    [[nodiscard]] bool CanDisplayRewarded() const;
    // Switched on (the kit is not asked).
    [[nodiscard]] bool CanDisplayBanner() const;

    // When an advert may be shown: records the time, asks the kit to show it under
    // `placementName`, and returns true. Otherwise returns false and changes nothing.
    bool TryShowInterstitial(std::string placementName);
    bool TryShowRewardVideo(std::string placementName);
    // Asks the kit for a banner on `backgroundColor` (transparent black means white) when
    // banners are switched on; returns whether it asked.
    bool LoadBanner(engine::Color backgroundColor);

    // The kit's advert events: game time stops while an advert is on screen and runs at normal
    // speed once it is gone, whatever the time scale was before.
    void OnInterstitialAdOpened();
    void OnInterstitialAdClosed();
    void OnRewardedVideoAdStarted(const std::string& placement);
    void OnRewardedVideoAdClosed(const std::string& placement);
    // The banner is ready: show it.
    void OnBannerAdLoadedEvent(const std::string& placement);

private:
    engine::Listening<> interstitialClosed_;
    engine::Listening<const std::string&> rewardedClosed_;
    engine::Listening<> interstitialOpened_;
    engine::Listening<const std::string&> rewardedStarted_;
    engine::Listening<const std::string&> bannerLoaded_;
};

}  // namespace game
