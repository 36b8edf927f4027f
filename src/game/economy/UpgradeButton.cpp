#include "game/economy/UpgradeButton.h"

namespace game {

void UpgradeButton::OnCreate() {}
void UpgradeButton::OnStart() {}
void UpgradeButton::OnDestroy() {}
void UpgradeButton::UpdateVisual() {}
void UpgradeButton::OnMoneyChangeListener(float /*value*/) {}
void UpgradeButton::ToggleBuy() {}
bool UpgradeButton::Displayed() const {
    return false;
}

}  // namespace game
