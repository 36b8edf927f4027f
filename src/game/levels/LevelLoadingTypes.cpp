// Field and operation names are the C++ member names, so content reads like the code.
#include "game/levels/LevelLoadingTypes.h"

#include "game/levels/AdsManager.h"
#include "game/levels/AdsRequest.h"
#include "game/levels/EventHandler.h"
#include "game/levels/EveryNthLevel.h"
#include "game/levels/Level.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelsBalancing.h"
#include "game/levels/Reset.h"
#include "game/levels/TrackTypes.h"

namespace game {

// The strings are the names content uses, so changing one breaks the scenes and templates that
// mention it, and a new member stays out of their reach until it has a line here.
void RegisterLevelLoadingTypes(engine::TypeRegistry& r) {
    // lastLevelData is left out because LoadLevel sets it at run time. Neither LoadLevel overload
    // is an operation; wiring builds a level through SetLevel.
    r.AddComponent<LevelLoader>("LevelLoader")
        .Field("levelsBank", &LevelLoader::levelsBank)
        .Field("levelID", &LevelLoader::levelID)
        .Field("forceLoadLevel", &LevelLoader::forceLoadLevel)
        .Field("forcedLevelID", &LevelLoader::forcedLevelID)
        .Field("_currentLevelTexts", &LevelLoader::_currentLevelTexts)
        .Operation("UpdateLevelDisplay", &LevelLoader::UpdateLevelDisplay)
        .Operation("SetLevel", &LevelLoader::SetLevel)
        .Operation("NextLevel", &LevelLoader::NextLevel)
        .Operation("PreviousLevel", &LevelLoader::PreviousLevel);
    // Each Required applies to the field named just before it. Level::Init dereferences both the
    // track and the starting value.
    r.AddComponent<Level>("Level")
        .Field("levelSpline", &Level::levelSpline)
        .Required()
        .Field("startingYear", &Level::startingYear)
        .Required();
    // Called from here so that one registration call brings in the track types too.
    RegisterTrackTypes(r);

    using B = LevelsBalancing;
    r.AddRecord<B::Vector2Int>("Vector2Int")
        .Field("x", &B::Vector2Int::x)
        .Field("y", &B::Vector2Int::y);
    r.AddAsset<B>("LevelsBalancing")
        .Field("maxLevel", &B::maxLevel)
        .Field("lifeRange", &B::lifeRange)
        .Field("lifeEvolution", &B::lifeEvolution)
        .Field("coinsGainRange", &B::coinsGainRange)
        .Field("coinsGainEvolution", &B::coinsGainEvolution);

    // LoadLevel already reports Event_LevelStarted at the end of each successful build, so wiring
    // it to the same moment would report the start twice.
    r.AddComponent<EventHandler>("EventHandler")
        .Operation("Event_LevelStarted", &EventHandler::Event_LevelStarted)
        .Operation("Event_LevelCompleted", &EventHandler::Event_LevelCompleted)
        .Operation("Event_LevelFailed", &EventHandler::Event_LevelFailed)
        .Operation("Event_GameplayStarted", &EventHandler::Event_GameplayStarted)
        .Operation("Event_MainMenuLoaded", &EventHandler::Event_MainMenuLoaded);
    // LoadBanner takes a colour, which wiring can't pass; the manager requests its banner itself.
    r.AddComponent<AdsManager>("AdsManager")
        .Field("InterstitialEnabled", &AdsManager::InterstitialEnabled)
        .Field("RewardedEnabled", &AdsManager::RewardedEnabled)
        .Field("BannersEnabled", &AdsManager::BannersEnabled)
        .Field("AdsEnabled", &AdsManager::AdsEnabled)
        .Field("minTimeBetweenInterstitials", &AdsManager::minTimeBetweenInterstitials)
        .Field("minTimeBetweenRewarded", &AdsManager::minTimeBetweenRewarded)
        .Field("interstitialAdsDelayFromCreate", &AdsManager::interstitialAdsDelayFromCreate)
        .Operation("TryShowInterstitial", &AdsManager::TryShowInterstitial)
        .Operation("TryShowRewardVideo", &AdsManager::TryShowRewardVideo);
    // The operation names match those of AdsManager, but this component has no fields: spacing and
    // switches are set on the manager.
    r.AddComponent<AdsRequest>("AdsRequest")
        .Operation("TryShowInterstitial", &AdsRequest::TryShowInterstitial)
        .Operation("TryShowRewardVideo", &AdsRequest::TryShowRewardVideo);
    // Only levelID is required, because Check reads it before looking at the interval. With the
    // default interval of 2, Check does nothing at 0 or 1, runs onReached at 2, skips 3 and runs
    // it again at 4.
    r.AddComponent<EveryNthLevel>("EveryNthLevel")
        .Field("levelID", &EveryNthLevel::levelID)
        .Required()
        .Field("interval", &EveryNthLevel::interval)
        .Field("onReached", &EveryNthLevel::onReached)
        .Operation("Check", &EveryNthLevel::Check);
    // The operation names are upper case like the members, and content has to spell them the same
    // way.
    r.AddComponent<Reset>("Reset")
        .Field("onFadeOff", &Reset::onFadeOff)
        .Operation("RELOAD", &Reset::RELOAD)
        .Operation("RELOAD_TRANSITION", &Reset::RELOAD_TRANSITION)
        .Operation("RESET_SAVED_SETTINGS", &Reset::RESET_SAVED_SETTINGS);
}

}  // namespace game
