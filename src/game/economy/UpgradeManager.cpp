#include "game/economy/UpgradeManager.h"

namespace game {

void UpgradeManager::OnCreate() {}

}  // namespace game
