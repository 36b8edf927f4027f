/*
 * Ties the framework to three engine start-up phases with lambdas that capture nothing, so the
 * engine makes the calls when each phase arrives and nothing runs at registration.
 */
#include "game/framework/FrameworkStartup.h"

#include "engine/core/Engine.h"
#include "game/framework/Blackboard.h"
#include "game/framework/EventProvider.h"
#include "game/framework/SaveData.h"

namespace game {

void RegisterFrameworkStartupHooks() {
    // Lasts for the process, which is what makes later calls return early.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Clears only the payload-free store; handlers of typed value changes, held by
    // EventProvider<T>, stay registered.
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSplashScreen,
                                   "EventProvider.Initialise",
                                   [] { EventProvider<>::Initialise(); });
    engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad,
                                   "BlackboardBootstrap.Initialization",
                                   [] { BlackboardBootstrap::Initialization(); });
    engine::StartupHooks::Register(engine::StartupPhase::AfterSceneLoad, "SaveData.OnGameLoad",
                                   [] { SaveData::OnGameLoad(); });
}

}  // namespace game
