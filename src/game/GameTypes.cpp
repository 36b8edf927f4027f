#include "game/GameTypes.h"

#include "game/framework/FrameworkTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
    // Each subsystem adds its registration call here.
    RegisterFrameworkTypes(registry);
}

}  // namespace game
