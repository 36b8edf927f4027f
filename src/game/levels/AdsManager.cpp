/*
 * Shows adverts through the kit behind spacing and on/off checks, and freezes the game while one
 * is on screen. OnCreate connects the kit's events before it requests the banner, and a loaded
 * banner comes back through OnBannerAdLoadedEvent to be shown. The TryShow calls check, stamp the
 * time and pass the request on; the opened, started and closed events then drive the global time
 * scale.
 */
#include "game/levels/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/levels/Pondrel.h"

namespace game {

void AdsManager::OnCreate() {
    // A copy in a reloaded scene (or a second one placed by mistake) would subscribe the kit's
    // events again and survive the next load too; it goes before doing anything.
    if (!ClaimInstanceOrDestroy()) return;

    // Zero or less keeps the configured spacing; a delay of 30 over a spacing of 10 makes it 30.
    if (interstitialAdsDelayFromCreate > 0)
        minTimeBetweenInterstitials = interstitialAdsDelayFromCreate;

    Pondrel::KitEvents& events = Pondrel::Instance().Events();
    interstitialClosed_.Listen(events.onInterstitialAdClosedEvent,
                               [this] { OnInterstitialAdClosed(); });
    rewardedClosed_.Listen(events.onRewardedVideoAdClosedEvent,
                           [this](const std::string& p) { OnRewardedVideoAdClosed(p); });
    interstitialOpened_.Listen(events.onInterstitialAdOpenedEvent,
                               [this] { OnInterstitialAdOpened(); });
    rewardedStarted_.Listen(events.onRewardedVideoAdStartedEvent,
                            [this](const std::string& p) { OnRewardedVideoAdStarted(p); });
    bannerLoaded_.Listen(events.onBannerAdLoadedEvent,
                         [this](const std::string& p) { OnBannerAdLoadedEvent(p); });

    // Only a root object can survive loads; the engine moves a child to the root (and warns).
    engine().DontDestroyOnLoad(object());
    LoadBanner(engine::Color::clear());
}

// The callbacks capture this, so none may run once the manager is gone.
void AdsManager::OnDestroy() {
    // A duplicate never listened; stopping is then nothing.
    interstitialClosed_.Stop();
    rewardedClosed_.Stop();
    interstitialOpened_.Stop();
    rewardedStarted_.Stop();
    bannerLoaded_.Stop();
}

bool AdsManager::CanDisplayInterstitial() const {
    // Before the first advert, subtracting the lowest float gives about 3.4e38 seconds, which
    // exceeds any ordinary spacing.
    return engine::Time::realtimeSinceStartup() - _lastInterstitialTime >
               minTimeBetweenInterstitials &&
           InterstitialEnabled && AdsEnabled && Pondrel::Instance().IsInterstitialAvailable();
}

bool AdsManager::CanDisplayRewarded() const {
    return engine::Time::realtimeSinceStartup() - _lastRewardedTime > minTimeBetweenRewarded &&
           RewardedEnabled && AdsEnabled && Pondrel::Instance().IsRewardedVideoAdAvailable();
}

bool AdsManager::CanDisplayBanner() const {
    return BannersEnabled && AdsEnabled;
}

bool AdsManager::TryShowInterstitial(std::string placementName) {
    if (!CanDisplayInterstitial()) return false;
    // Stamped at the request, not at closing, so the advert's own length counts: with a spacing of
    // 30, one requested at 100 and closed at 120 allows the next just after 130.
    _lastInterstitialTime = engine::Time::realtimeSinceStartup();
    Pondrel::Instance().ShowInterstitial(placementName);
    return true;
}

bool AdsManager::TryShowRewardVideo(std::string placementName) {
    if (!CanDisplayRewarded()) return false;
    // Rewarded videos keep their own clock, so showing one doesn't delay an interstitial.
    _lastRewardedTime = engine::Time::realtimeSinceStartup();
    Pondrel::Instance().ShowRewardedVideoAd(placementName);
    return true;
}

bool AdsManager::LoadBanner(engine::Color backgroundColor) {
    // Runs before the switch check, but changes only the local copy of the colour.
    if (backgroundColor == engine::Color::clear()) backgroundColor = engine::Color::white();
    if (!CanDisplayBanner()) return false;
    Pondrel::Instance().LoadBanner(backgroundColor);
    return true;
}

void AdsManager::OnInterstitialAdOpened() {
    engine::Time::SetTimeScale(0);
}

void AdsManager::OnInterstitialAdClosed() {
    engine::Time::SetTimeScale(1);
}

void AdsManager::OnRewardedVideoAdStarted(const std::string&) {
    engine::Time::SetTimeScale(0);
}

void AdsManager::OnRewardedVideoAdClosed(const std::string&) {
    engine::Time::SetTimeScale(1);
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&) {
    Pondrel::Instance().ShowBanner();
}

}  // namespace game
