/*
 * Fills the global type registry, engine types before game types, and adds the framework's startup
 * hooks. The static's initializer does the work, so later calls change nothing.
 */
#include "app/session/AppTypes.h"

#include "engine/content/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/framework/FrameworkStartup.h"

namespace app {

void RegisterAppTypes() {
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        game::RegisterFrameworkStartupHooks();
        return true;
    }();
    (void)registered;
}

}  // namespace app
