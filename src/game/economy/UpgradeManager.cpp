/*
 * Loads each listed upgrade; buttons may repeat this, rereading the saved level.
 */
#include "game/economy/UpgradeManager.h"

namespace game {

void UpgradeManager::OnCreate() {
    for (const engine::Ref<UpgradeData>& upgrade : myUpgradesDatas) upgrade->Init();
}

}  // namespace game
