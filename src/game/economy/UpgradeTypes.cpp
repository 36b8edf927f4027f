// Field and operation names are the C++ member names, so content reads like the code.
#include "game/economy/UpgradeTypes.h"

namespace game {

void RegisterUpgradeTypes(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
