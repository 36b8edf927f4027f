// AdsRequest: how a scene's wiring asks for an advert. The manager that lives is the first
// scene's, moved out of the scene, and every later load's copy is gone by the time anything is
// wired to it, so a reloaded scene's actions can't point at the manager itself. This component
// stays in its scene and hands the placement name to whichever manager lives.
#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "game/levels/AdsManager.h"

namespace game {

class AdsRequest : public engine::Component {
public:
    bool TryShowInterstitial(std::string placementName) {
        return AdsManager::Instance().TryShowInterstitial(std::move(placementName));
    }
    bool TryShowRewardVideo(std::string placementName) {
        return AdsManager::Instance().TryShowRewardVideo(std::move(placementName));
    }
};

}  // namespace game
