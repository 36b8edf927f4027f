/*
 * Fills the global type registry from the engine, the demo and the game, in that order, then adds
 * the framework's startup hooks.
 */
#include "app/AppTypes.h"

#include "app/DemoComponents.h"
#include "engine/EngineTypes.h"
#include "engine/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/framework/FrameworkStartup.h"

namespace app {

void RegisterAppTypes() {
    // A function static is initialised once, even with concurrent first callers, so later calls
    // register nothing twice.
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        RegisterDemoTypes(registry);
        game::RegisterGameTypes(registry);
        game::RegisterFrameworkStartupHooks();
        return true;
    }();
    (void)registered;
}

}  // namespace app
