// UpgradeManager: initialises every upgrade at the scene's creation, so that the value assets
// hold the saved levels' values before any run starts, whether or not a button shows them
// (and again after the save was wiped and the scene reloaded).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/economy/UpgradeData.h"
#include "game/framework/Singleton.h"

namespace game {

class UpgradeManager : public Singleton<UpgradeManager> {
public:
    std::vector<engine::Ref<UpgradeData>> myUpgradesDatas;

    // Init() on every upgrade, in order.
    void OnCreate() override;
};

}  // namespace game
