// The words of the stand-in kit's analytics lines (TestPublisherKit.h), shared by the kit that
// writes them and `pupline analytics` that reads them back, so the two cannot drift apart.
#pragma once

namespace app::analytics {

// Every line: {"time": ..., "event": ..., "args": {...}}.
inline constexpr const char* kTime = "time";
inline constexpr const char* kEvent = "event";
inline constexpr const char* kArgs = "args";

inline constexpr const char* kSessionStarted = "SessionStarted";
inline constexpr const char* kLevelStarted = "LevelStarted";
inline constexpr const char* kLevelCompleted = "LevelCompleted";
inline constexpr const char* kLevelFailed = "LevelFailed";
inline constexpr const char* kGameplayStarted = "GameplayStarted";
inline constexpr const char* kMainMenuLoaded = "MainMenuLoaded";
inline constexpr const char* kTrackDesignEvent = "TrackDesignEvent";
inline constexpr const char* kShowInterstitial = "ShowInterstitial";
inline constexpr const char* kShowRewardedVideoAd = "ShowRewardedVideoAd";
inline constexpr const char* kAdvertClosed = "AdvertClosed";
inline constexpr const char* kLoadBanner = "LoadBanner";
inline constexpr const char* kShowBanner = "ShowBanner";

// Args.
inline constexpr const char* kAds = "ads";
inline constexpr const char* kAvailable = "available";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kName = "name";
inline constexpr const char* kValue = "value";
inline constexpr const char* kPlacement = "placement";
inline constexpr const char* kKind = "kind";
inline constexpr const char* kColor = "color";

// The advert kinds, as AdvertClosed's "kind" and the summary name them.
inline constexpr const char* kInterstitial = "interstitial";
inline constexpr const char* kRewarded = "rewarded";

}  // namespace app::analytics
