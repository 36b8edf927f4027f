// Field and operation names are the C++ member names, so content reads like the code.
#include "game/economy/CoinTypes.h"

namespace game {

void RegisterCoinTypes(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
