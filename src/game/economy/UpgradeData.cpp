#include "game/economy/UpgradeData.h"

namespace game {

void UpgradeData::Init() {}
bool UpgradeData::Buy() {
    return false;
}
void UpgradeData::Upgrade() {}
void UpgradeData::UpdateUpgradeValue() {}
void UpgradeData::UpdateMoneyCostValue() {}
std::string UpgradeData::GetLevelTextDisplay() const {
    return {};
}
int UpgradeData::ValueAt(int /*level*/) const {
    return 0;
}
int UpgradeData::PriceAt(int /*level*/) const {
    return 0;
}

}  // namespace game
