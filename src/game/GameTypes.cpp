#include "game/GameTypes.h"

#include "game/run/RunTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // Each subsystem adds its registration call here.
    RegisterRunTypes(registry);
}

}  // namespace game
