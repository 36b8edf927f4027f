// MoneyData: the player's money, one asset shared by every component that shows or changes it.
#pragma once

#include "game/economy/ItemData.h"

namespace game {

class MoneyData : public ItemData {};

}  // namespace game
