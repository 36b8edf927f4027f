#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& /*registry*/) {
    // Each subsystem adds its registration call here.
}

}  // namespace game
